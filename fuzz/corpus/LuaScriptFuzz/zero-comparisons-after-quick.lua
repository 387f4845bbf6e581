local a = string.rep('\0', 2^22)
local s, find, clock = string.rep('y', 2^20), string.find, os.clock
collectgarbage()
local t = clock() while clock() - t < 0.99 do find(s, 'x', 1, true) end
while true do local _ = a <= a and a <= a and a <= a and a <= a and a <= a and a <= a and a <= a and a <= a and a <= a and a <= a end
