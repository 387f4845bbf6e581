coroutine.wrap(function() local a = string.rep('\0', 2^22) while true do local _ = a <= a end end)()
