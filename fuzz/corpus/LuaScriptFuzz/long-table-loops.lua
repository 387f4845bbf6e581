local t = {} for k = 29, 0, -1 do t[2^k] = k end
print(#t, pcall(table.foreachi, t, math.randomseed))
print(pcall(table.remove, t, 1))
print(pcall(table.sort, t, rawequal))
print(pcall(unpack, t))
print(table.concat({1, 2, 3}, ',', 2^32 + 1), select('#', unpack({}, 2^31 - 1, 2^31 - 1)))
while true do collectgarbage() end
