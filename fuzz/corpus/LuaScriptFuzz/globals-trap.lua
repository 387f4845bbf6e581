currentAction = nil
setmetatable(_G, {__newindex = function() error('trapped') end})
newGlobal = 1
