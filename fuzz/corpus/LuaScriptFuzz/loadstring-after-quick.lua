local chunk = 'return ' .. string.rep('1+', 2^21) .. '1'
local s, find, clock = string.rep('y', 2^20), string.find, os.clock
collectgarbage()
local t = clock() while clock() - t < 0.99 do find(s, 'x', 1, true) end
while true do loadstring(chunk) end
