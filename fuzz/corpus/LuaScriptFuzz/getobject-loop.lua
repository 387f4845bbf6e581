for i = 1, 100000 do getObject('Scenes[Nowhere]') game:getObject('.GameSceneLinks[Nowhere]') end
