// TArgParser: checks the Lua arguments of one script-command call against the command's syntax
// and reads them into values: the positional arguments in order and the flags of a trailing
// flags table ({flags=1, name=value, ...}) by long name. The arguments are the stack of the thread
// that called (the host's state, or a coroutine of it), at the indices 1 to the top.
//
// Every table access runs in a protected call, so an error Lua raises while reading (a metamethod,
// indexing a number inside a point list) cannot unwind across the command's C++ objects: the
// parser stops, leaves the error for the command to raise once those objects are gone.
#pragma once

#include "script/commands/TArgSyntax.h"
#include "script/commands/TArgValue.h"

#include <lua.hpp>

#include <map>
#include <memory>
#include <vector>

class TArgParser
{
public:
    // An error Lua raised (or would raise) during the parse, for the command to raise later.
    struct TLuaRaise
    {
        enum TKind { eNone, eValueOnTop, eTypeError, eArgError };
        TKind kind = eNone;
        // eTypeError, eArgError: the argument's stack index and the expected type or the message.
        int index = 0;
        const char* text = nullptr;
    };

    TArgParser() = default;
    TArgParser(const TArgParser&) = delete;
    TArgParser& operator=(const TArgParser&) = delete;

    // Reads and checks the whole call on the stack of L; false with the reason logged (or a Lua
    // error pending). Every read of this parser then works on L.
    bool Parse(lua_State* L, const TArgSyntax& syntax);
    // The same on the host's state.
    bool Parse(const TArgSyntax& syntax);
    // Reads the value at the stack index as the kind (variant: the kind of what is there).
    bool ReadValue(TArgValue& value, TArgKind kind, int index);

    bool GetArgument(size_t index, TArgValue* value = nullptr) const;
    size_t GetArgumentCount() const { return fArguments.size(); }
    // The value of a flag by long or short name; null when it was not given (or the short name
    // names no flag, which is logged).
    const TArgValue* FindFlagArgument(const wxString& name) const;
    bool GetFlagValue(const wxString& name, TArgValue* value) const;
    bool GetFlagName(size_t position, wxString& name) const;
    bool IsEditFlagSet() const;

    // The kind a table at the stack index reads as when a variant is expected.
    TArgKind InferKind(int index);
    bool HasPathString(int index);
    bool HasPointKeys(int index);
    bool HasRectKeys(int index);
    // A table whose key "flags" holds anything but nil.
    bool IsFlagsTable(int index);

    void Clear();

    // The error that ended the parse inside Lua; eValueOnTop leaves the error value on top of the
    // stack.
    const TLuaRaise& GetLuaRaise() const { return fRaise; }

    // Makes the runner of the protected reads ahead of time, so that starting a read allocates
    // nothing (a call near the memory limit then fails in protection). Part of the state's build.
    static void RegisterReader(lua_State* L);

private:
    // The thread of the call being parsed; the host's state before the first parse.
    lua_State* State() const;
    // Runs the read in a protected call with the value at the index as its stack index 1 and
    // results values left on the stack; false when Lua raised (the error then waits on top).
    template <typename TRead>
    bool Protected(int index, int results, TRead read);
    // The steps of Parse: the positional arguments up to a flags table (its index, or 0 when there
    // is none), then the flags of that table, each by long name, else short name. False when the
    // call is refused (logged) or Lua raised; ReadFlag returns false only when Lua raised.
    bool ParsePositional(const TArgSyntax& syntax, int n, int& flagsAt);
    bool ParseFlags(const TArgSyntax& syntax, int flagsAt, int n);
    bool ReadFlag(const wxString& longName, const TArgFlag& flag, int flagsAt, int n, bool& present, bool& wrongType);
    // The readers of ReadValue by the Lua type at the index.
    bool ReadNumber(TArgValue& value, TArgKind kind, double number);
    bool ReadString(TArgValue& value, TArgKind kind, int index);
    bool ReadUserdata(TArgValue& value, TArgKind kind, int index);
    bool ReadTableOfKind(TArgValue& value, TArgKind kind, int index);
    // Reads the table at the index with a reader of the Lua host, protected, into the value.
    template <typename T>
    bool ReadTable(TArgValue& value, int index, bool (*read)(lua_State*, T&, int), void (TArgValue::*set)(const T&));
    bool TestKeys(int index, int keys);

    lua_State* fState = nullptr;
    const TArgSyntax* fSyntax = nullptr;
    std::map<wxString, std::unique_ptr<TArgValue>> fFlags;
    std::vector<std::unique_ptr<TArgValue>> fArguments;
    TLuaRaise fRaise;
};
