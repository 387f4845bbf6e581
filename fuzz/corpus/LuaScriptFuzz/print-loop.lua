local s = string.rep('y', 2^20 - 64) for i = 1, 1e6 do print(s) end
