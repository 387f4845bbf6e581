// LuaPatterns: Lua 5.1's pattern matcher (the same classes, items, captures, anchors, %b and %f,
// and the same results of the four functions), with a bound on its recursion and a look at the
// run's clock every few thousand steps (a search, a comparison or a class counts the bytes it
// reads). Errors are raised with luaL_error (a longjmp), so nothing here holds a C++ object with a
// destructor.
#include "script/lua/LuaPatterns.h"

#include "script/lua/TLuaHost.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace {

constexpr char kEscape = '%';
constexpr const char* kSpecials = "^$*+?.([%-";
constexpr int kMaxCaptures = 32;
// Sentinel capture lengths: -1 marks a capture opened but not yet closed, and -2 marks a position
// capture "()".
constexpr ptrdiff_t kCaptureUnfinished = -1;
constexpr ptrdiff_t kCapturePosition = -2;
// The work of a match, counted as the run's steps (TLuaHost::CountSteps): steps of matching, or bytes
// read by a search or a comparison in units of this many (a look at the clock per 64 KB read).
constexpr size_t kBytesPerWork = 16;

// The state of one match: the subject's bounds, the captures opened so far and the recursion
// budget. Callers reset level before each start position.
struct TMatchState
{
    const char* sourceInit;
    const char* sourceEnd;
    lua_State* L;
    // Number of captures opened so far. Entries at or above it are never read.
    int level;
    // Recursion left before the pattern counts as too complex.
    int depth;
    struct
    {
        const char* init;
        ptrdiff_t length;
    } capture[kMaxCaptures];
};

// Turns char into 0..255, so ctype calls and comparisons work for bytes above 127.
int Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// Counts toward the run's clock through TLuaHost::CountSteps. work lets a bulk read count as one
// unit per kBytesPerWork bytes.
void Step(TMatchState* ms, size_t work = 1)
{
    TLuaHost::CountSteps(ms->L, static_cast<int64_t>(work));
}

// The work of reading the pattern item from p to ep beyond a step's: a class in brackets is read
// whole at each byte matched against it.
size_t ClassWork(const char* p, const char* ep)
{
    // A 40-byte bracket class adds 40 / 16 = 2 units for each subject byte tested against it.
    return static_cast<size_t>(ep - p) / kBytesPerWork;
}

// depth starts at kMaxPatternDepth and level at 0. Capture slots are left unset because level
// bounds every read of them.
void StartMatch(TMatchState* ms, lua_State* L, const char* source, size_t length)
{
    ms->L = L;
    ms->sourceInit = source;
    ms->sourceEnd = source + length;
    ms->level = 0;
    ms->depth = kMaxPatternDepth;
}

// Turns a back-reference digit into a capture index, where '1' is 0. It must name a capture
// already opened and closed; '0' gives -1 and raises.
int CheckCapture(TMatchState* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].length == kCaptureUnfinished)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

// A ')' closes the innermost capture still open, the highest unfinished level; with none open it
// raises.
int CaptureToClose(TMatchState* ms)
{
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].length == kCaptureUnfinished)
            return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the pattern position just past one class. "%x" takes 2 bytes, a bracket class ends past
// its ']', and anything else takes 1. Inside brackets the first byte after '[' or '[^' is consumed
// before ']' is tested, so "[]]" is a class holding ']'.
const char* ClassEnd(TMatchState* ms, const char* p)
{
    switch (*p++) {
    case kEscape:
        if (*p == '\0')
            luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            p++;
        do {
            if (*p == '\0')
                luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == kEscape && *p != '\0')
                p++;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// cl is the byte after '%'. A lowercase letter tests its class and the uppercase form the
// complement, so "%D" is non-digits. Any other byte matches only itself, so "%." is a literal dot.
bool MatchClass(int c, int cl)
{
    bool result = false;
    switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    default: return cl == c;
    }
    return std::islower(cl) ? result : !result;
}

// p is at "[", classEnd at its "]".
bool MatchBracketClass(int c, const char* p, const char* classEnd)
{
    // found is false after '^', so any hit returns found and falling off the end returns its
    // negation.
    bool found = true;
    if (*(p + 1) == '^') {
        found = false;
        p++;
    }
    while (++p < classEnd) {
        if (*p == kEscape) {
            p++;
            if (MatchClass(c, Byte(*p)))
                return found;
        } else if (*(p + 1) == '-' && p + 2 < classEnd) {
            p += 2;
            if (Byte(*(p - 2)) <= c && c <= Byte(*p))
                return found;
        } else if (Byte(*p) == c)
            return found;
    }
    return !found;
}

bool SingleMatch(int c, const char* p, const char* ep)
{
    switch (*p) {
    case '.': return true;
    case kEscape: return MatchClass(c, Byte(*(p + 1)));
    // ep is one past the class, so ep - 1 is the bracket's ']'.
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return Byte(*p) == c;
    }
}

const char* Match(TMatchState* ms, const char* s, const char* p);

// "%bxy" with p at x: both bytes must exist, else it raises. The subject must start with x.
// Nesting is counted, and the result is just past the y that balances it, or null if the subject
// ends first. With "%b()" on "(a(b))c" it returns the position of 'c'.
const char* MatchBalance(TMatchState* ms, const char* s, const char* p)
{
    if (*p == '\0' || *(p + 1) == '\0')
        luaL_error(ms->L, "unbalanced pattern");
    if (s >= ms->sourceEnd || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int count = 1;
    while (++s < ms->sourceEnd) {
        Step(ms);
        if (*s == close) {
            if (--count == 0)
                return s + 1;
        } else if (*s == open)
            count++;
    }
    return nullptr;
}

// Greedy '*' and '+'. It counts the run of bytes matching the item, each costing work, then tries
// the rest of the pattern from the longest run down to none.
const char* MaxExpand(TMatchState* ms, const char* s, const char* p, const char* ep)
{
    const size_t work = 1 + ClassWork(p, ep);
    ptrdiff_t i = 0;
    while (s + i < ms->sourceEnd && SingleMatch(Byte(*(s + i)), p, ep)) {
        Step(ms, work);
        i++;
    }
    // Tries the longest repetition first, then one fewer each time.
    while (i >= 0) {
        Step(ms);
        if (const char* result = Match(ms, s + i, ep + 1))
            return result;
        i--;
    }
    return nullptr;
}

// Lazy '-'. It tries the rest of the pattern first and consumes one more matching byte only when
// that fails.
const char* MinExpand(TMatchState* ms, const char* s, const char* p, const char* ep)
{
    const size_t work = 1 + ClassWork(p, ep);
    for (;;) {
        Step(ms, work);
        if (const char* result = Match(ms, s, ep + 1))
            return result;
        if (s < ms->sourceEnd && SingleMatch(Byte(*s), p, ep))
            s++;
        else
            return nullptr;
    }
}

// Opens a capture at s and matches the rest of the pattern. On failure level drops back, so the
// capture is gone for the next alternative.
const char* StartCapture(TMatchState* ms, const char* s, const char* p, ptrdiff_t what)
{
    const int level = ms->level;
    if (level >= kMaxCaptures)
        luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].length = what;
    ms->level = level + 1;
    const char* result = Match(ms, s, p);
    if (!result)
        ms->level--;
    return result;
}

// Records the length of the innermost open capture. If the rest fails, the capture is marked
// unfinished again for backtracking.
const char* EndCapture(TMatchState* ms, const char* s, const char* p)
{
    const int l = CaptureToClose(ms);
    ms->capture[l].length = s - ms->capture[l].init;
    const char* result = Match(ms, s, p);
    if (!result)
        ms->capture[l].length = kCaptureUnfinished;
    return result;
}

// A back-reference "%1".."%9" needs the closed capture's bytes to repeat at s. The memcmp counts
// as one unit per 16 bytes compared.
const char* MatchCapture(TMatchState* ms, const char* s, int l)
{
    l = CheckCapture(ms, l);
    const size_t length = static_cast<size_t>(ms->capture[l].length);
    if (static_cast<size_t>(ms->sourceEnd - s) < length)
        return nullptr;
    Step(ms, length / kBytesPerWork);
    return std::memcmp(ms->capture[l].init, s, length) == 0 ? s + length : nullptr;
}

// Items that need no branching are consumed in this loop. Match recurses only for captures,
// optional items and repetitions.
const char* DoMatch(TMatchState* ms, const char* s, const char* p)
{
    for (;;) {
        Step(ms);
        switch (*p) {
        case '(':
            if (*(p + 1) == ')')
                return StartCapture(ms, s, p + 2, kCapturePosition);
            return StartCapture(ms, s, p + 1, kCaptureUnfinished);
        case ')':
            return EndCapture(ms, s, p + 1);
        case '\0':
            return s;
        // '$' anchors only as the last pattern byte; elsewhere it falls through and is matched
        // literally.
        case '$':
            if (*(p + 1) == '\0')
                return s == ms->sourceEnd ? s : nullptr;
            break;
        case kEscape:
            if (*(p + 1) == 'b') {
                s = MatchBalance(ms, s, p + 2);
                if (!s)
                    return nullptr;
                // Skips "%b" and its two delimiter bytes.
                p += 4;
                continue;
            }
            if (*(p + 1) == 'f') {
                p += 2;
                if (*p != '[')
                    luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                const char* ep = ClassEnd(ms, p);
                Step(ms, ClassWork(p, ep));
                const char previous = s == ms->sourceInit ? '\0' : *(s - 1);
                // At the end of the subject Lua's terminating zero is the next character.
                const char next = s < ms->sourceEnd ? *s : '\0';
                // A frontier matches where the previous byte is outside the set and the next one
                // inside, consuming nothing. "%f[%a]" at the start of "hi" sees '\0', then 'h',
                // and matches.
                if (MatchBracketClass(Byte(previous), p, ep - 1) || !MatchBracketClass(Byte(next), p, ep - 1))
                    return nullptr;
                p = ep;
                continue;
            }
            if (std::isdigit(Byte(*(p + 1)))) {
                s = MatchCapture(ms, s, Byte(*(p + 1)));
                if (!s)
                    return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        // A pattern item: a single class, perhaps with a repetition after it.
        const char* ep = ClassEnd(ms, p);
        Step(ms, ClassWork(p, ep));
        const bool matched = s < ms->sourceEnd && SingleMatch(Byte(*s), p, ep);
        // The byte after the class decides the repetition. '?' tries with one byte, then without.
        // '*' matches zero or more greedily, '+' one or more, '-' zero or more lazily, and any
        // other byte means exactly one.
        switch (*ep) {
        case '?':
            if (matched)
                if (const char* result = Match(ms, s + 1, ep + 1))
                    return result;
            p = ep + 1;
            continue;
        case '*':
            return MaxExpand(ms, s, p, ep);
        case '+':
            return matched ? MaxExpand(ms, s + 1, p, ep) : nullptr;
        case '-':
            return MinExpand(ms, s, p, ep);
        default:
            if (!matched)
                return nullptr;
            s++;
            p = ep;
            continue;
        }
    }
}

// Each level of recursion is one pattern item: a pattern nesting deeper would exhaust the C stack.
const char* Match(TMatchState* ms, const char* s, const char* p)
{
    // Each nested call takes one unit of depth and returns it afterwards. The error at zero
    // longjmps out of the whole search, and its state is not reused.
    if (ms->depth-- == 0)
        luaL_error(ms->L, "pattern too complex");
    const char* result = DoMatch(ms, s, p);
    ms->depth++;
    return result;
}

// A plain search, looking at the clock as it goes: a scan for the first byte reads the text up to
// where it stops, however far that is.
const char* FindPlain(TMatchState* ms, const char* s, size_t length, const char* text, size_t textLength)
{
    // An empty needle is found at the start position itself.
    if (textLength == 0)
        return s;
    if (textLength > length)
        return nullptr;
    // last is the final start where the needle still fits. With length 10 and a needle of 3,
    // starts at offsets 0..7 are tried.
    const char* last = s + (length - textLength);
    while (s <= last) {
        const void* first = std::memchr(s, *text, static_cast<size_t>(last - s) + 1);
        const char* scanned = first ? static_cast<const char*>(first) : last;
        // Counts 1 unit plus one per 16 bytes scanned and per 16 needle bytes. Scanning 320 bytes
        // for a 32-byte needle counts 1 + 20 + 2 = 23.
        Step(ms, 1 + static_cast<size_t>(scanned - s) / kBytesPerWork + textLength / kBytesPerWork);
        if (!first)
            return nullptr;
        s = scanned;
        // memchr has already matched the first byte, so only the other textLength - 1 bytes are
        // compared.
        if (std::memcmp(s + 1, text + 1, textLength - 1) == 0)
            return s;
        s++;
    }
    return nullptr;
}

void PushOneCapture(TMatchState* ms, int i, const char* s, const char* e)
{
    // Index 0 with no captures stands for the whole match from s to e. Any other index must be
    // below level.
    if (i >= ms->level) {
        if (i == 0)
            lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
        else
            luaL_error(ms->L, "invalid capture index");
        return;
    }
    const ptrdiff_t length = ms->capture[i].length;
    if (length == kCaptureUnfinished)
        luaL_error(ms->L, "unfinished capture");
    if (length == kCapturePosition)
        lua_pushinteger(ms->L, ms->capture[i].init - ms->sourceInit + 1);
    else
        lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(length));
}

int PushCaptures(TMatchState* ms, const char* s, const char* e)
{
    // With no captures and a match (s not null), the whole match is the single value. find passes
    // null, so it gets only the captures, or none at all.
    const int levels = ms->level == 0 && s ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; i++)
        PushOneCapture(ms, i, s, e);
    return levels;
}

// Negative positions count from the end: -1 on length 5 gives 5, and -7 gives -1, clamped to 0.
ptrdiff_t RelativePosition(ptrdiff_t position, size_t length)
{
    if (position < 0)
        position += static_cast<ptrdiff_t>(length) + 1;
    return position >= 0 ? position : 0;
}

int FindOrMatch(lua_State* L, bool find)
{
    size_t length = 0;
    size_t patternLength = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checklstring(L, 2, &patternLength);
    // The 1-based init becomes a 0-based offset clamped to 0..length. Init 0 gives 0, and init 100
    // on a 5-byte subject gives 5.
    ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), length) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<size_t>(init) > length)
        init = static_cast<ptrdiff_t>(length);
    TMatchState ms;
    StartMatch(&ms, L, s, length);
    if (find && (lua_toboolean(L, 4) || !std::strpbrk(p, kSpecials))) {
        if (const char* found = FindPlain(&ms, s + init, length - static_cast<size_t>(init), p, patternLength)) {
            lua_pushinteger(L, found - s + 1);
            lua_pushinteger(L, found - s + static_cast<ptrdiff_t>(patternLength));
            return 2;
        }
    } else {
        // With '^' only the start at init is tried; the loop condition stops after one pass.
        const bool anchor = *p == '^';
        if (anchor)
            p++;
        const char* s1 = s + init;
        do {
            // Captures from a failed start are forgotten before the next start is tried.
            ms.level = 0;
            if (const char* result = Match(&ms, s1, p)) {
                if (find) {
                    lua_pushinteger(L, s1 - s + 1);
                    lua_pushinteger(L, result - s);
                    return PushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return PushCaptures(&ms, s1, result);
            }
        } while (s1++ < ms.sourceEnd && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L)
{
    return FindOrMatch(L, true);
}

int MatchFunction(lua_State* L)
{
    return FindOrMatch(L, false);
}

int GmatchNext(lua_State* L)
{
    size_t length = 0;
    // The upvalues are the subject, the pattern and the next start offset. The pattern is passed
    // whole, so a leading '^' is not an anchor here.
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    TMatchState ms;
    StartMatch(&ms, L, s, length);
    for (const char* source = s + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3))); source <= ms.sourceEnd;
         source++) {
        ms.level = 0;
        if (const char* e = Match(&ms, source, p)) {
            // For "a*" on "baa", the empty match at 0 sets next to 1. "aa" at 1 sets next to 3.
            // The empty match at 3 sets next to 4, and the next call starts past the end and
            // returns nothing.
            lua_Integer next = e - s;
            // An empty match moves on by one character.
            if (e == source)
                next++;
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, source, e);
        }
    }
    return 0;
}

int Gmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Drops extra arguments so that exactly the subject, the pattern and offset 0 become the
    // closure's upvalues.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &GmatchNext, 3);
    return 1;
}

void AddReplacementText(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    size_t length = 0;
    // A number replacement is converted in place by lua_tolstring. "%0" is the whole match,
    // "%1".."%9" are captures, and '%' before any other byte yields that byte, so "%%" gives "%".
    const char* replacement = lua_tolstring(ms->L, 3, &length);
    for (size_t i = 0; i < length; i++) {
        if (replacement[i] != kEscape) {
            luaL_addchar(b, replacement[i]);
            continue;
        }
        // A "%" at the end is followed by Lua's terminating zero, which is added as it stands.
        i++;
        if (!std::isdigit(Byte(replacement[i])))
            luaL_addchar(b, replacement[i]);
        else if (replacement[i] == '0')
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        else {
            // Goes through PushOneCapture, so "%1" on a pattern without captures gives the whole
            // match.
            PushOneCapture(ms, replacement[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void AddReplacement(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    lua_State* L = ms->L;
    // A function receives every capture. A table is indexed by the first capture, or by the whole
    // match when there is none. A nil or false result keeps the original text.
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        AddReplacementText(ms, b, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int count = PushCaptures(ms, s, e);
        lua_call(L, count, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        break;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(L, -1))
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(b);
}

int Gsub(lua_State* L)
{
    size_t length = 0;
    const char* source = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checkstring(L, 2);
    const int replacementType = lua_type(L, 3);
    // The default limit is length + 1, one replacement per byte plus one at the end.
    const int maxReplacements = luaL_optint(L, 4, static_cast<int>(length + 1));
    const bool anchor = *p == '^';
    if (anchor)
        p++;
    luaL_argcheck(L,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING
                      || replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    TMatchState ms;
    StartMatch(&ms, L, source, length);
    int count = 0;
    while (count < maxReplacements) {
        ms.level = 0;
        const char* e = Match(&ms, source, p);
        if (e) {
            count++;
            AddReplacement(&ms, &b, source, e);
        }
        // A non-empty match moves past itself. An empty match or no match copies one subject byte,
        // so each pass advances. At the end the loop stops.
        if (e && e > source)
            source = e;
        else if (source < ms.sourceEnd)
            luaL_addchar(&b, *source++);
        else
            break;
        if (anchor)
            break;
    }
    // Whatever follows the last replacement is copied unchanged.
    luaL_addlstring(&b, source, static_cast<size_t>(ms.sourceEnd - source));
    luaL_pushresult(&b);
    lua_pushinteger(L, count);
    return 2;
}

} // namespace

// Swaps the string table's find, match, gmatch and gsub for these functions. The string table must
// already be a global, and the stack ends as it began.
void OpenLuaPatterns(lua_State* L)
{
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushcfunction(L, &Find);
    lua_setfield(L, -2, "find");
    lua_pushcfunction(L, &MatchFunction);
    lua_setfield(L, -2, "match");
    lua_pushcfunction(L, &Gmatch);
    // The old name of gmatch, where the library still has it, holds the same function.
    lua_getfield(L, -2, "gfind");
    // "gfind" is reset only when the library already defines it, and then it points at the same
    // function as gmatch.
    const bool oldName = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (oldName) {
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "gfind");
    }
    lua_setfield(L, -2, "gmatch");
    lua_pushcfunction(L, &Gsub);
    lua_setfield(L, -2, "gsub");
    lua_pop(L, 1);
}
