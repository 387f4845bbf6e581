// Tests of action parts: command groups and descriptions.
#include "data/game/KindTestGame.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

TEST(TActionPart, CommandGroups)
{
    // The only numbers expected in each group. Every other number from -2 to 200, negatives
    // included, must be neither.
    const int ifCommands[] = {69, 79, 84, 92, 95, 103, 123, 140};
    const int soundCommands[] = {24, 59, 72};
    for (int command = -2; command <= 200; ++command) {
        SCOPED_TRACE(command);
        EXPECT_EQ(std::ranges::find(ifCommands, command) != std::end(ifCommands), TActionPart::IsIfCommand(command));
        EXPECT_EQ(std::ranges::find(soundCommands, command) != std::end(soundCommands),
                  TActionPart::IsSoundCommand(command));
    }
}

struct DescriptionCase
{
    const char* what;
    int command;
    const char* link;    // name of a linked object, nullptr for none
    const char* altLink;
    const char* path;
    const char* expected;
};

// A description is the command name, then the link's name, the alt link's name and the path's file
// name, each quoted, in that order. A command outside the table, negative too, reads as Command n.
const DescriptionCase kDescriptions[] = {
    {"command alone", 1, nullptr, nullptr, nullptr, "Walk"},
    {"with link", 2, "door", nullptr, nullptr, "Say 'door'"},
    {"with both links", 2, "door", "key", nullptr, "Say 'door' 'key'"},
    {"with path", 0, nullptr, nullptr, "sounds/step.wav", "Play 'step.wav'"},
    {"everything", 1, "a", "b", "x/y.ogg", "Walk 'a' 'b' 'y.ogg'"},
    {"command beyond the table", 7, nullptr, nullptr, nullptr, "Command 7"},
    {"negative command", -1, "door", nullptr, nullptr, "Command -1 'door'"},
};

TEST(TActionPart, DescriptionNamesCommandLinksAndPath)
{
    // The command-name table is static. false starts it over and true appends, giving 0 Play, 1
    // Walk, 2 Say.
    TActionPart::AddCommandName(false, "Play");
    TActionPart::AddCommandName(true, "Walk");
    TActionPart::AddCommandName(true, "Say");
    for (const DescriptionCase& c : kDescriptions) {
        SCOPED_TRACE(c.what);
        TKindTestGame db;
        const TActionPart part = db.Create(eActionParts, TBrelloquinObject(), -1, "part");
        part.SetInt(XN_ActionPartCommand, c.command, false);
        if (c.link)
            part.SetLink(XN_ActionPartLink, db.Create(eValues, TBrelloquinObject(), -1, c.link), false);
        if (c.altLink)
            part.SetLink(XN_ActionPartAltLink, db.Create(eValues, TBrelloquinObject(), -1, c.altLink), false);
        if (c.path)
            part.SetPath(XN_ActionPartPath, wxFileName(c.path), false);
        // GetDescription, the display name and the name stored by UpdateName must all agree.
        EXPECT_EQ(wxString(c.expected), TActionPart::GetDescription(part));
        EXPECT_EQ(wxString(c.expected), part.GetDisplayName()) << "the description is the display name";
        part.UpdateName();
        EXPECT_EQ(wxString(c.expected), part.GetName());
    }
    // Without keep, only Only remains, and a new part reads as command 0.
    TActionPart::AddCommandName(false, "Only");
    TKindTestGame db;
    const TActionPart part = db.Create(eActionParts, TBrelloquinObject(), -1);
    EXPECT_EQ("Only", TActionPart::GetDescription(part)) << "without keep the table starts again";
    // The table outlives this test, so it is started over with Play at index 0.
    TActionPart::AddCommandName(false, "Play");
}

TEST(TActionPart, DescribeWithLinkAndPath)
{
    TKindTestGame db;
    const TActionPart part = db.Create(eActionParts, TBrelloquinObject(), -1);
    // With no link or path, the quotes are still written, empty.
    EXPECT_EQ("Give '' to", part.DescribeWithLink("Give", "to"));
    EXPECT_EQ("Play ''", part.DescribeWithPath("Play"));
    part.SetLink(XN_ActionPartLink, db.Create(eValues, TBrelloquinObject(), -1, "coin"), false);
    part.SetPath(XN_ActionPartPath, wxFileName("music/theme.ogg"), false);
    EXPECT_EQ("Give 'coin' to", part.DescribeWithLink("Give", "to"));
    EXPECT_EQ("Play 'theme.ogg'", part.DescribeWithPath("Play"));
}

} // namespace
