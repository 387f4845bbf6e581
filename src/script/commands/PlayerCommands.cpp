// PlayerCommands: the syntaxes and registration of the six commands, and what each one does.
#include "script/commands/PlayerCommands.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/model/TBrelloquin.h"
#include "data/files/TPerfTimer.h"
#include "engine/action/AnimationPlayback.h"
#include "engine/action/TActionList.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "script/commands/CommandRegistry.h"
#include "script/commands/ScriptCommandEntry.h"
#include "script/lua/TLuaHost.h"
#include "script/lua/TObjectPath.h"

#include <wx/log.h>

#include <optional>

namespace {

// Milliseconds since the Lua state was built, for getTime.
std::optional<TPerfTimer> gScriptClock;

// The object of the call's first argument; the empty object when there is none.
TBrelloquinObject FirstObjectArgument(const TArgParser& parser)
{
    TArgValue argument;
    // The success of GetArgument is not checked: for a missing argument it assigns nothing, so the
    // value stays as constructed.
    parser.GetArgument(0, &argument);
    return argument.GetObject();
}

// The documentation of the object argument of the action and animation commands.
std::unique_ptr<TArgSyntax> ObjectArgument(const char* name, const char* text)
{
    auto syntax = std::make_unique<TArgSyntax>();
    // The object is the first argument; the commands read it back at index 0 through
    // FirstObjectArgument.
    syntax->AddArgument(eArgObject, true);
    syntax->AddArgDoc(name, text);
    return syntax;
}

std::unique_ptr<TArgSyntax> StartActionSyntax()
{
    auto syntax = ObjectArgument("action", "Brelloquin object which specifies an action.");
    syntax->AddReturnDoc("brelloquinObject", "The brelloquin object representing the active action.");
    syntax->SetDescription("Starts an action. If the action is already running a new active action for the action "
                           "data object is started.");
    return syntax;
}

std::unique_ptr<TArgSyntax> StopActionSyntax()
{
    auto syntax = ObjectArgument("action", "Brelloquin object which specifies an action.");
    syntax->SetDescription(
        "Stops a running action. If the action is not found (because it is not running) nothing happens.");
    return syntax;
}

std::unique_ptr<TArgSyntax> StartAnimationSyntax()
{
    auto syntax = ObjectArgument("animation", "Brelloquin object which specifies an animation.");
    // This is the optional second argument, read at index 1 in TStartAnimationCommand::Execute.
    syntax->AddArgument(eArgBool, false);
    syntax->AddArgDoc("reverse", "If true the animation is played in reverse order. Default value is false.");
    syntax->AddReturnDoc("brelloquinObject", "The brelloquin object representing the active animation.");
    syntax->SetDescription("Starts an animation. If the animation is already running the existing animation is "
                           "returned.");
    return syntax;
}

std::unique_ptr<TArgSyntax> StopAnimationSyntax()
{
    auto syntax = ObjectArgument("animation", "Brelloquin object which specifies an animation.");
    syntax->SetDescription("Stops a running animation. If the animation is preloaded but not active or not active at "
                           "all then nothing happens.");
    return syntax;
}

std::unique_ptr<TArgSyntax> GetObjectSyntax()
{
    auto syntax = std::make_unique<TArgSyntax>();
    // The path or the tuple text arrives as one string, which TGetObjectCommand::Do passes to
    // TObjectPath::Resolve.
    syntax->AddArgument(eArgString, true);
    syntax->AddArgDoc(
        "path_or_tuple",
        "Path to a Brelloquin Object. The path has to start with a table name, then follows the object name in "
        "brackets ('[',']') - only the game table does not have an object name. Optionally a field name (field type "
        "must either be t_link or t_links) can follow after a dot '.'. For t_links fields you must specify an object "
        "name in brackets ('[',']'). For t_link fields there are no brackets. Alternatively you can also pass in a "
        "tuple with the table id and the object id, e.g. \"(0,3)\".");
    syntax->AddReturnDoc("brelloquinObject",
                         "The found brelloquin object or an empty object if no object was found.");
    return syntax;
}

std::unique_ptr<TArgSyntax> GetTimeSyntax()
{
    // There are no arguments: getTime reads nothing from its parser.
    auto syntax = std::make_unique<TArgSyntax>();
    syntax->AddReturnDoc("time", "Milli seconds");
    syntax->SetDescription(
        "Returns the number of milli seconds since a specific point in time. Only use this command for relative time "
        "measurements. E.g. call this command twice at different locations and calculate the time differential to "
        "see the time passed. Never use the absolute time returned from this command on its own because the point in "
        "time which defines 0 milli seconds is undefined.");
    return syntax;
}

// The ActiveAnimations object of a started animation instance.
TBrelloquinObject RunningObjectOf(const TAnimationInstanceBase* instance)
{
    TBrelloquinObject running;
    // An instance that is itself a database record is copied as it is. Otherwise the running
    // object is looked up in ActiveAnimations for the instance's animation.
    if (const auto* record = dynamic_cast<const TBrelloquinObject*>(instance))
        running = *record;
    else if (instance) {
        const TBrelloquinObject& animation = instance->GetAnimationObject();
        // Without a database, and for a null instance, the empty object comes back.
        if (TBrelloquin* database = animation.GetDatabase())
            database->GetActiveObject(running, eActiveAnimations, animation);
    }
    return running;
}

} // namespace

void InitPlayerCommands(TBrelloquin* database)
{
    // The framework comes first because it builds the Lua state that the registrations below need.
    InitScriptCommands(database);
    lua_State* L = TLuaHost::GetState();
    // Without a Lua state, none of the four commands is registered.
    if (!L)
        return;
    RegisterScriptCommand<TStartActionCommand>(L, &StartActionSyntax, "BrqPlayerCmds");
    RegisterScriptCommand<TStopActionCommand>(L, &StopActionSyntax, "BrqPlayerCmds");
    RegisterScriptCommand<TStartAnimationCommand>(L, &StartAnimationSyntax, "BrqPlayerCmds");
    RegisterScriptCommand<TStopAnimationCommand>(L, &StopAnimationSyntax, "BrqPlayerCmds");
}

void ShutdownPlayerCommands()
{
    ShutdownScriptCommands();
}

void RegisterObjectCommands(lua_State* L)
{
    TArgParser::RegisterReader(L);
    RegisterScriptCommand<TGetObjectCommand>(L, &GetObjectSyntax, "BrqObjectCmds");
    RegisterScriptCommand<TGetTimeCommand>(L, &GetTimeSyntax, "BrqObjectCmds");
    // emplace replaces any earlier clock, so for each new Lua state getTime counts from that
    // state's build.
    gScriptClock.emplace();
}

bool TStartActionCommand::Execute()
{
    // Execute keeps the parsed argument in fObject so that Do works from fields alone, not from
    // the parser.
    fObject = FirstObjectArgument(fParser);
    return Do();
}

bool TStartActionCommand::Do()
{
    const TActiveAction* running = TActionList::Get().StartAction(fObject);
    // When no action starts, the command returns the empty object and still succeeds.
    GetCommandReturnValue().SetObject(running ? TBrelloquinObject(*running) : TBrelloquinObject());
    return true;
}

bool TStopActionCommand::Execute()
{
    fObject = FirstObjectArgument(fParser);
    return Do();
}

bool TStopActionCommand::Do()
{
    // An action stops its first running action; any other object is taken as a running action.
    const bool bySource = !fObject.IsEmpty() && fObject.GetId().fTableId == eActions;
    TActionList::Get().StopAction(fObject, bySource);
    return true;
}

bool TStartAnimationCommand::Execute()
{
    fObject = FirstObjectArgument(fParser);
    TArgValue reverse;
    // reverse is false when the argument is missing; otherwise it takes the Lua boolean passed.
    fReverse = fParser.GetArgument(1, &reverse) && reverse.GetBool();
    return Do();
}

bool TStartAnimationCommand::Do()
{
    // A null instance from PlayAnimation gives the empty object.
    GetCommandReturnValue().SetObject(RunningObjectOf(PlayAnimation(fObject, fReverse)));
    return true;
}

bool TStopAnimationCommand::Execute()
{
    fObject = FirstObjectArgument(fParser);
    return Do();
}

bool TStopAnimationCommand::Do()
{
    // This succeeds whether or not an animation was stopped.
    StopAnimation(fObject);
    return true;
}

bool TGetObjectCommand::Execute()
{
    TArgValue argument;
    fParser.GetArgument(0, &argument);
    fPath = argument.GetString();
    return Do();
}

bool TGetObjectCommand::Do()
{
    TBrelloquinObject object;
    // The result of Resolve is ignored: the object returned is whatever Resolve leaves in it,
    // which is the default-constructed object if it writes nothing.
    TObjectPath::Resolve(fPath, object);
    GetCommandReturnValue().SetObject(object);
    return true;
}

bool TGetTimeCommand::Do()
{
    // A clock started here covers calls made before RegisterObjectCommands ran.
    if (!gScriptClock)
        gScriptClock.emplace();
    // The elapsed time is handed to Lua as an int value.
    GetCommandReturnValue().SetInt(gScriptClock->GetElapsed());
    return true;
}
