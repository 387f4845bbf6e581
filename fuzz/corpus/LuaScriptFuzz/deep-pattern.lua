print(pcall(string.find, string.rep('a', 3e5), string.rep('a?', 3e5)))
print(string.gsub('hello world', '(o)(%s?)', '%2%1'), string.match('key = value', '^(%w+)%s*=%s*(%w+)$'))
for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do print(k, v) end
print(string.find('THE (quick) fox', '%((%a+)%)'), string.find('a.b', '.', 1, true), ('x'):rep(3):gsub('x', {x = 'y'}))
print(string.find('[[x]]', '%b[]'), string.gsub('THE (quick) fox', '%f[%a]%a+', print))
