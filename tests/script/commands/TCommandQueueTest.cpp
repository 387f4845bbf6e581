// The command registry and queue: registration, undo and redo of single commands and groups, the
// redo tail, command strings that label and group what they queue.
#include "script/commands/CommandRegistry.h"

#include "../lua/LuaTestGame.h"

#include "script/commands/ScriptCommandEntry.h"

#include <string>
#include <vector>

namespace luatest {
namespace {

// Records what is done and undone; it can be undone, so calls from Lua queue it.
class TRecordingCommand : public TPlayerCommand
{
public:
    // The Lua command strings in CommandStringTest call the command by this name.
    static constexpr const char* kName = "recordStep";
    // Static, so every instance writes to one journal. Each fixture's SetUp clears it, because it
    // would otherwise carry entries over between tests.
    static inline std::vector<std::string> sJournal;

    explicit TRecordingCommand(std::string name = "step") : fName(std::move(name)) {}

    bool CanUndo() const override { return true; }
    bool Execute() override
    {
        TArgValue argument;
        // When the parser holds argument 0, its text in UTF-8 becomes the name, so recordStep('a')
        // journals "do a".
        if (fParser.GetArgument(0, &argument))
            fName = argument.GetString().utf8_string();
        return Do();
    }
    bool Do() override
    {
        sJournal.push_back("do " + fName);
        // The name becomes the command's return value, which ExecuteCommandString hands back
        // through its result argument.
        GetCommandReturnValue().SetString(fName);
        return true;
    }
    bool Undo() override
    {
        sJournal.push_back("undo " + fName);
        // Undo always journals but reports failure for the name "stubborn", so a group can hold
        // one command whose undo refuses.
        return fName != "stubborn";
    }

    static std::unique_ptr<TArgSyntax> Syntax()
    {
        auto syntax = std::make_unique<TArgSyntax>();
        syntax->AddArgument(eArgString, false);
        return syntax;
    }

private:
    std::string fName;
};

class CommandQueueTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        TRecordingCommand::sJournal.clear();
    }
    // A fresh queue for each test.
    TCommandQueue queue;
};

TEST_F(CommandQueueTest, UndoAndRedoOnAnEmptyQueueLogAndFail)
{
    EXPECT_FALSE(queue.Undo());
    // Both failures are logged as plain messages; no error entry appears.
    EXPECT_TRUE(log.Contains("No command to undo in queue."));
    EXPECT_FALSE(queue.Redo());
    EXPECT_TRUE(log.Contains("No command to redo in queue."));
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(CommandQueueTest, APushDropsTheRedoTail)
{
    for (const char* name : {"a", "b", "c"})
        queue.Push(new TRecordingCommand(name));
    EXPECT_TRUE(queue.Undo());
    EXPECT_TRUE(queue.Undo());
    // Three pushes and two undos leave the position at 1, so pushing d drops b and c: count 2,
    // position 2. The journal holds no "do" entries, so Push does not run Do.
    queue.Push(new TRecordingCommand("d"));
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.GetPosition(), 2);
    EXPECT_EQ(TRecordingCommand::sJournal, (std::vector<std::string>{"undo c", "undo b"}));
    // Removing index 0, which lies before the position, moves the position down to 1. Index 5 is
    // out of range, so Remove returns false.
    EXPECT_TRUE(queue.Remove(0));
    EXPECT_EQ(queue.GetPosition(), 1);
    EXPECT_FALSE(queue.Remove(5));
}

TEST_F(CommandQueueTest, AGroupIsUndoneAndRedoneInOneStep)
{
    const int markers[] = {TPlayerCommand::eGroupStart, TPlayerCommand::eSingle, TPlayerCommand::eGroupEnd};
    const char* names[] = {"a", "b", "stubborn"};
    queue.Push(new TRecordingCommand("before"));
    for (int i = 0; i < 3; ++i) {
        auto* command = new TRecordingCommand(names[i]);
        command->SetGroupMarker(markers[i]);
        queue.Push(command);
    }
    // The end marker closes the group once it is pushed.
    EXPECT_FALSE(queue.IsGroupOpen());
    // One command of the group refuses; all are undone all the same.
    EXPECT_FALSE(queue.Undo());
    EXPECT_EQ(queue.GetPosition(), 1);
    EXPECT_TRUE(queue.Redo());
    EXPECT_EQ(queue.GetPosition(), 4);
    EXPECT_EQ(TRecordingCommand::sJournal,
              (std::vector<std::string>{"undo stubborn", "undo b", "undo a", "do a", "do b", "do stubborn"}));
}

TEST_F(CommandQueueTest, NameAtOutsideTheQueueIsNA)
{
    queue.Push(new TRecordingCommand());
    queue.GetCommand(0)->SetCommandText("recordStep()");
    // NameAt reports the text set with SetCommandText. An index past the end gives "NA" and a
    // warning.
    EXPECT_EQ(queue.NameAt(0), "recordStep()");
    EXPECT_EQ(queue.NameAt(5), "NA");
    EXPECT_TRUE(log.Contains("Command-queue index out of bounds", wxLOG_Warning));
    log.Clear();
}

TEST_F(CommandQueueTest, ASecondRegistrationIsRefused)
{
    EXPECT_NE(FindCommandSyntax("getObject"), nullptr);
    auto second = std::make_unique<TArgSyntax>();
    // A name already registered is refused with an error. The first syntax stays, as its first
    // argument name shows. A null syntax is refused as well.
    EXPECT_FALSE(RegisterCommandSyntax("getObject", std::move(second)));
    EXPECT_TRUE(log.Contains("Command \"getObject\" already defined.", wxLOG_Error));
    EXPECT_EQ(FindCommandSyntax("getObject")->GetArgDocs().at(0).name, "path_or_tuple");
    EXPECT_FALSE(RegisterCommandSyntax("nothing", nullptr));
    log.Clear();
}

class CommandStringTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The global command system is set up on the test game, recordStep is registered in the
        // Lua state, and a callback counts every change to the commands.
        InitScriptCommands(&fGame);
        RegisterScriptCommand<TRecordingCommand>(TLuaHost::GetState(), &TRecordingCommand::Syntax, "Tests");
        SetCommandsChangedCallback([this] { ++changes; });
        TRecordingCommand::sJournal.clear();
    }
    void TearDown() override
    {
        // The callback captures this, so it is cleared before the command system shuts down and
        // the fixture goes away.
        SetCommandsChangedCallback({});
        ShutdownScriptCommands();
        LuaTest::TearDown();
    }
    TCommandQueue& Queue() { return *GetCommandQueue(); }

    int changes = 0;
};

TEST_F(CommandStringTest, LabelsAndGroupsWhatItQueues)
{
    TArgValue result;
    // eGroupStart with the label "first" opens a group that stays open after the call. result
    // receives the command's return value, "a".
    ASSERT_TRUE(ExecuteCommandString("recordStep('a')", &result, TPlayerCommand::eGroupStart, "first"));
    EXPECT_EQ(result.GetString(), "a");
    EXPECT_TRUE(Queue().IsGroupOpen());
    // One string with two calls queues two commands. The label "rest" lands only on the last of
    // them, so the middle command has an empty label.
    ASSERT_TRUE(ExecuteCommandString("recordStep('b') recordStep('c')", nullptr, TPlayerCommand::eSingle, "rest"));
    CloseCommandGroup();
    EXPECT_FALSE(Queue().IsGroupOpen());
    ASSERT_EQ(Queue().GetCount(), 3);
    EXPECT_EQ(Queue().GetCommand(0)->GetLabel(), "first");
    EXPECT_EQ(Queue().GetCommand(0)->GetCommandText(), "recordStep('a')");
    EXPECT_EQ(Queue().GetCommand(1)->GetLabel(), "");
    EXPECT_EQ(Queue().GetCommand(2)->GetLabel(), "rest");
    // CloseCommandGroup turned the last command's marker into eGroupEnd.
    EXPECT_EQ(Queue().GetCommand(2)->GetGroupMarker(), TPlayerCommand::eGroupEnd);
    // The callback has fired twice by now, and the undo below adds one more.
    EXPECT_EQ(changes, 2);

    // The closed group of three commands is undone as one step, down to position 0.
    EXPECT_TRUE(Queue().Undo());
    EXPECT_EQ(Queue().GetPosition(), 0);
    EXPECT_EQ(changes, 3);
}

TEST_F(CommandStringTest, AGroupOfOneCommandIsClosedAsASingleCommand)
{
    ASSERT_TRUE(ExecuteCommandString("recordStep('a')", nullptr, TPlayerCommand::eGroupStart, ""));
    CloseCommandGroup();
    // A group that holds a single command when it is closed becomes eSingle.
    EXPECT_EQ(Queue().GetCommand(0)->GetGroupMarker(), TPlayerCommand::eSingle);
}

TEST_F(CommandStringTest, AStringThatFailsLogsTwiceAndQueuesNothing)
{
    // The missing closing parenthesis makes Lua fail to parse the string.
    EXPECT_FALSE(ExecuteCommandString("recordStep('a'", nullptr, TPlayerCommand::eSingle, ""));
    // The Lua message, then the string; nothing else.
    std::vector<wxString> errors;
    for (const auto& entry : log.Entries())
        if (entry.level <= wxLOG_Error)
            errors.push_back(entry.text);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].Contains("')' expected near '<eof>'")) << errors[0];
    // The Lua message itself is logged without the generic "Failed to run string in Lua" prefix.
    EXPECT_FALSE(errors[0].StartsWith("Failed to run string in Lua")) << errors[0];
    EXPECT_EQ(errors[1], "Command string: recordStep('a'");
    EXPECT_EQ(Queue().GetCount(), 0);
    log.Clear();
}

} // namespace
} // namespace luatest
