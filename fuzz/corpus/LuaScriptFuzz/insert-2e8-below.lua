table.insert({}, -2e8, 1)
