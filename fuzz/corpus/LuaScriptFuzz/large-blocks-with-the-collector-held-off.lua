collectgarbage('setpause', -1) collectgarbage('setstepmul', 2^30)
local big, i = string.rep('z', 2^20), 0
while true do i = i + 1 local t = {} for j = 1, 2^16 do t[j] = j end local s = big .. i end
