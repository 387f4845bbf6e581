local inner = {} for i = 1, 4095 do inner[-i] = i end
local t = {} for i = 1, 2^16 do t[i] = inner end
print(pcall(table.sort, t, table.maxn))
