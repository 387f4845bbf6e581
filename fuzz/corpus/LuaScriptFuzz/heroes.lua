local h = game:getObject('.GameCharacterLinks[Hero]')
h:setValue(VCharacterItems, {'Scenes[Kitchen].SceneObjects[Door]', game:getObject('.GameSceneLinks[Hall]')})
for i, item in ipairs(h:getLinks(VCharacterItems)) do print(i, item:getName(), item:isAnyObject()) end
h:setName('Hero ☂')
print(h:getName(), string.rep('ab', 3))
