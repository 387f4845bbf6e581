for i = 1, 1e9 do string.rep('', 2^31 - 1) end
