local function f() coroutine.wrap(f)() end
print(pcall(f))
