// LuaText: UTF-8 conversion at the border to Lua, and the scratch text the pushes go through.
#include "script/lua/LuaText.h"

#include "script/lua/TLuaHost.h"

#include <wx/strconv.h>

namespace {

std::string& Scratch()
{
    // One string is shared by all conversions in the process; references handed out stay valid,
    // but their content changes at the next conversion.
    static std::string scratch;
    return scratch;
}

} // namespace

void CheckScriptText(lua_State* L, size_t length)
{
    // luaL_error formats with lua_pushfstring, which knows %d and %f but not size_t, hence the
    // casts.
    if (length > kMaxScriptText)
        luaL_error(L, "text too long for the player: %f bytes (at most %d)", static_cast<double>(length),
                   static_cast<int>(kMaxScriptText));
    // Integer division: a text shorter than kTextPerWorkUnit counts no work.
    TLuaHost::CountWork(L, static_cast<int64_t>(length / TLuaHost::kTextPerWorkUnit));
}

void CheckScriptPath(lua_State* L, size_t length)
{
    if (length > kMaxScriptPath)
        luaL_error(L, "path too long for the player: %f bytes (at most %d)", static_cast<double>(length),
                   static_cast<int>(kMaxScriptPath));
}

const char* CheckedStringArgument(lua_State* L, int index, size_t& length, void (*check)(lua_State*, size_t))
{
    // Only a real string passes; a number is refused rather than converted, since lua_tolstring
    // would change it to a string in place on the stack.
    if (lua_type(L, index) != LUA_TSTRING)
        return nullptr;
    const char* text = lua_tolstring(L, index, &length);
    check(L, length);
    return text;
}

wxString LuaToText(const char* text, size_t length)
{
    if (length == 0)
        return wxString();
    wxString result = wxString::FromUTF8(text, length);
    // FromUTF8 yields an empty string for invalid UTF-8; as the length is not 0 here, empty means
    // the bytes were invalid.
    if (result.empty()) {
        static const wxMBConvUTF8 lenient(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
        result = wxString(text, lenient, length);
    }
    return result;
}

wxString LuaStringToText(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? LuaToText(text, length) : wxString();
}

const std::string& TextToLuaScratch(const wxString& text)
{
    std::string& scratch = Scratch();
    // The UTF-8 buffer dies at return, so its bytes are copied into the scratch.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    scratch.assign(utf8.data(), utf8.length());
    return scratch;
}

const std::string& PathToLuaScratch(const wxFileName& path)
{
    return TextToLuaScratch(path.GetFullPath(wxPATH_UNIX));
}

void PushLuaText(lua_State* L, const wxString& text)
{
    const std::string& utf8 = TextToLuaScratch(text);
    lua_pushlstring(L, utf8.data(), utf8.size());
}

void PushLuaPath(lua_State* L, const wxFileName& path)
{
    const std::string& utf8 = PathToLuaScratch(path);
    lua_pushlstring(L, utf8.data(), utf8.size());
}

wxFileName LuaUnixPath(const wxString& text)
{
    return wxFileName(text, wxPATH_UNIX);
}

wxFileName LuaNativePath(const wxString& text)
{
    wxString unix(text);
    // Both slashes become "/": "a\b/c" turns into the path a/b/c.
    unix.Replace("\\", "/");
    return wxFileName(unix, wxPATH_UNIX);
}
