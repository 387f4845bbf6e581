local rep, held = string.rep, {}
for _, prefix in ipairs({'a', 'b'}) do
  held[prefix] = loadstring('retur) {' .. rep('x', 1.2e5):gsub('()x', "'" .. prefix .. "%1',") .. '}')
end
collectgarbage('setpause', 0) collectgarbage('s555555555555555555555555555555555555555555555555555etstepmul', 2^30)
local t while true do t = {} end
