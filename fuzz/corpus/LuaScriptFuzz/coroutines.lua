local outside = {getObject('Scenes[Kitchen]'):getName(), getTime()}
local inside = {coroutine.wrap(function()
  local k = getObject('Scenes[Kitchen]')
  k:setValue(VSceneMusicVolume, 41)
  coroutine.yield(k:getName(), getTime(), getObject('(4,' .. k:getId().id .. ')'))
end)()}
print(outside[1], inside[1], type(inside[2]), inside[3])
