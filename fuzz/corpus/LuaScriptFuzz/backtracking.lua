print(pcall(string.find, string.rep('a', 40), string.rep('a*', 40) .. 'b'))
string.find(string.rep('a', 2^20), string.rep('a', 2^19) .. 'b', 1, true)
