coroutine.wrap(function() print(pcall(xpcall, function() error('a') end, function() while true do end end)) end)()
while true do
  coroutine.resume(coroutine.create(function() xpcall(function() error('a') end, function() while true do end end) end))
end
