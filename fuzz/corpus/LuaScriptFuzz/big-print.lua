local s, t = string.rep('x', 2^20), {}
for i = 1, 100 do t[i] = s end
print(pcall(print, unpack(t)))
print(unpack(t))
