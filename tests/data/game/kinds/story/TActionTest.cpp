// Tests of actions: the numbered, indented labels of their parts.
#include "data/game/KindTestGame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kindtest;

namespace {

// A part to create: its command number and its starting name.
struct PartName { int command; const char* name; };

// Adds parts with the given commands and names to a new action.
TAction MakeAction(TKindTestGame& db, const std::vector<PartName>& parts)
{
    // The action hangs off the game, and its parts are added as children in the listed order.
    const TAction action = db.Create(eActions, db.Game(), XN_GameActions, "a");
    for (const PartName& part : parts) {
        const TBrelloquinObject created = db.Create(eActionParts, action, XN_ActionActionParts, part.name);
        created.SetInt(XN_ActionPartCommand, part.command, false);
    }
    return action;
}

std::vector<wxString> PartNames(const TAction& action)
{
    TObjectList parts;
    // Names are read in sorted order, the order the expected labels are given in.
    action.GetSortedLinks(XN_ActionActionParts, parts);
    std::vector<wxString> names;
    for (const auto& part : parts)
        names.push_back(part->GetName());
    return names;
}

struct LabelCase
{
    const char* what;
    bool numbered;
    std::vector<PartName> parts;
    std::vector<const char*> labels;
};

// Labels are a right-aligned two-column number, a space, then two spaces per block level. The
// if-commands used here (69, 79, 84, 92) open a level. 5 (else) is written one level out. 6 (end)
// is written at the inner level and closes it for the next part. Old number and indent prefixes
// are stripped first, unless the name is only digits and spaces. An end at level 0 leaves the
// level at 0.
const LabelCase kLabels[] = {
    {"if block with else", true,
     {{69, "if"}, {1, "a"}, {5, "else"}, {1, "b"}, {6, "end"}, {1, "c"}},
     {" 1 if", " 2   a", " 3 else", " 4   b", " 5   end", " 6 c"}},
    {"without numbers", false, {{79, "if"}, {1, "a"}, {6, "end"}}, {"if", "  a", "  end"}},
    {"nested blocks", false,
     {{84, "if"}, {92, "if"}, {1, "a"}, {6, "end"}, {6, "end"}},
     {"if", "  if", "    a", "    end", "  end"}},
    {"old labels go", true, {{1, " 7   walk"}, {1, "12 talk"}}, {" 1 walk", " 2 talk"}},
    {"a name of digits and spaces stays whole", true, {{1, "42 "}}, {" 1 42 "}},
    {"an extra end does not indent backwards", false, {{6, "end"}, {1, "a"}, {69, "if"}, {1, "b"}},
     {"end", "a", "if", "b"}},
    {"two-digit numbers", true,
     {{1, "p"}, {1, "p"}, {1, "p"}, {1, "p"}, {1, "p"}, {1, "p"}, {1, "p"}, {1, "p"}, {1, "p"}, {1, "p"}},
     {" 1 p", " 2 p", " 3 p", " 4 p", " 5 p", " 6 p", " 7 p", " 8 p", " 9 p", "10 p"}},
};

TEST(TAction, UpdateActionPartNamesLabelsEachPart)
{
    for (const LabelCase& c : kLabels) {
        SCOPED_TRACE(c.what);
        TKindTestGame db;
        const TAction action = MakeAction(db, c.parts);
        action.UpdateActionPartNames(c.numbered);
        const std::vector<wxString> names = PartNames(action);
        ASSERT_EQ(c.labels.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(wxString(c.labels[i]), names[i]) << "part " << i;
    }
}

TEST(TAction, NumberingTwiceChangesNothing)
{
    TKindTestGame db;
    const TAction action = MakeAction(db, {{69, "if"}, {1, "a"}, {5, "else"}, {6, "end"}});
    // A second numbered run must strip the first run's prefixes rather than stack them, and the
    // unnumbered run drops the numbers too.
    action.UpdateActionPartNames(true);
    const std::vector<wxString> once = PartNames(action);
    action.UpdateActionPartNames(true);
    EXPECT_EQ(once, PartNames(action));
    action.UpdateActionPartNames(false);
    EXPECT_EQ((std::vector<wxString>{"if", "  a", "else", "  end"}), PartNames(action));
}

TEST(TAction, PartsAreLabelledInTheirOrder)
{
    TKindTestGame db;
    const TAction action = MakeAction(db, {{1, "first"}, {1, "second"}});
    TObjectList parts;
    action.GetSortedLinks(XN_ActionActionParts, parts);
    // Swapping the order makes 'second' the first part, so numbering follows order, not creation.
    db.ChangeOrder(*parts.At(0), *parts.At(1));
    action.UpdateActionPartNames(true);
    EXPECT_EQ((std::vector<wxString>{" 1 second", " 2 first"}), PartNames(action));
}

TEST(TAction, AccessorsReadTheFields)
{
    TKindTestGame db;
    const TAction action = MakeAction(db, {});
    const TBrelloquinObject fixture = db.Create(eObjects, TBrelloquinObject(), -1, "door");
    action.SetInt(XN_ActionExecutionType, 3, false);
    action.SetLink(XN_ActionFixture, fixture, false);
    EXPECT_EQ(3, action.GetExecutionType());
    EXPECT_EQ(fixture, action.GetFixture());
    // No command link was set, so the command is empty.
    EXPECT_TRUE(action.GetCommand().IsEmpty());
}

} // namespace
