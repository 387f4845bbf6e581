local s = string.rep('abcdefghij', 12)
while true do pcall(string.rep, s, 1e6) end
