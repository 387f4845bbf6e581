local rep, held = string.rep, {}
for _, prefix in ipairs({'a', 'b'}) do
  held[prefix] = loadstring('return {' .. rep('x', 1.2e5):gsub('()x', "'" .. prefix .. "%1',") .. '}')
end
while true do collectgarbage() end
