print(pcall(dofile, 'linked.lua'))
print(loadfile('sub/../../outside.lua'))
