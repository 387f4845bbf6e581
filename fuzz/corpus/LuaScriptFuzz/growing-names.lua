local s, hall = 'x', game:getObject('.GameSceneLinks[Hall]')
for i = 1, 30 do s = s .. s hall:setName(s) end
