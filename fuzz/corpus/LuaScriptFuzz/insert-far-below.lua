table.insert({}, -2^31 + 2, 1)
