// Tests of the dialog-part kind: the outline-numbered label with its cut text.
#include "data/game/kinds/KindsTestDatabase.h"

#include <gtest/gtest.h>

using namespace kindsdb;

namespace {

// Each test gets a fresh db, and SetUp calls NewCurrentLanguage on it before the test body runs,
// ahead of any text that AddPart or a test sets.
class TDialogPartTest : public ::testing::Test
{
protected:
    void SetUp() override { db.NewCurrentLanguage(); }

    // Appends a new part to the dialog's XN_DialogDialogParts field and sets the text it links to;
    // the tests expect parts added in turn to be numbered 1, 2 and so on.
    TDialogPart AddPart(const TBrelloquinObject& dialog, const wxString& text)
    {
        const TDialogPart part(db.NewChild(dialog, eDialogParts, XN_DialogDialogParts));
        TText(part.GetLink(XN_DialogPartText)).GetTextLanguage().SetString(XN_TextLanguageText, text, false);
        return part;
    }

    TKindsDatabase db;
};

} // namespace

TEST_F(TDialogPartTest, NumbersReadFromTheOutermostDialogInwards)
{
    const TBrelloquinObject character = db.New(eCharacters);
    const TBrelloquinObject dialog = db.NewChild(character, eDialogs, XN_CharacterDialogs);
    const TDialogPart first = AddPart(dialog, "Hello");
    const TDialogPart second = AddPart(dialog, "Bye");
    // The sub-dialog hangs from the first part, so its second part reads 1.2.: the outer position
    // comes first, then the inner one.
    const TBrelloquinObject subDialog = db.NewChild(first, eDialogs, XN_DialogPartNextDialog);
    AddPart(subDialog, "Who are you?");
    const TDialogPart nested = AddPart(subDialog, "Where am I?");

    EXPECT_EQ("1. Hello", first.GetDisplayText());
    EXPECT_EQ("2. Bye", second.GetDisplayText());
    EXPECT_EQ("1.2. Where am I?", nested.GetDisplayText());

    // After the swap the first part stands second, and its nested part's label changes with it.
    ASSERT_TRUE(db.ChangeOrder(first, second));
    EXPECT_EQ("2. Hello", first.GetDisplayText()) << "positions follow the order, not the list";
    EXPECT_EQ("2.2. Where am I?", nested.GetDisplayText());
}

TEST_F(TDialogPartTest, PartsOutsideDialogsHaveNoNumbers)
{
    // A part in no dialog has no number but keeps the space before its text.
    const TDialogPart loose(db.New(eDialogParts));
    TText(loose.GetLink(XN_DialogPartText)).GetTextLanguage().SetString(XN_TextLanguageText, "Hm", false);
    EXPECT_EQ(" Hm", loose.GetDisplayText());

    const TBrelloquinObject dialog = db.New(eDialogs);
    const TDialogPart untitled = AddPart(dialog, "");
    // With its text link cleared, the part keeps its number and shows an empty text; a
    // default-constructed part gives an empty label.
    untitled.ClearLink(XN_DialogPartText, false);
    EXPECT_EQ("1. ", untitled.GetDisplayText());
    EXPECT_EQ("", TDialogPart().GetDisplayText());
}

TEST_F(TDialogPartTest, LongTextsAreCutToEightyCharacters)
{
    struct CutCase { size_t length; size_t shown; bool cut; };
    // Each case gives the text length, the length shown after the number, and whether that ends in
    // "..."; for 81 characters, 77 are kept and three dots are added, 80 in all.
    const CutCase kCases[] = {{79, 79, false}, {80, 80, false}, {81, 80, true}, {200, 80, true}};
    const TBrelloquinObject dialog = db.New(eDialogs);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        // Characters outside the basic plane count once each.
        const wxString text = wxString(wxUniChar(0x1F600), c.length);
        const wxString label = AddPart(dialog, text).GetDisplayText();
        // All cases go into one dialog, so their numbers run 1 to 4; everything up to the first
        // space is dropped, whatever the number.
        const wxString shown = label.AfterFirst(' ');
        EXPECT_EQ(c.shown, shown.length());
        EXPECT_EQ(c.cut, shown.EndsWith("..."));
        EXPECT_TRUE(text.StartsWith(c.cut ? shown.Left(77) : shown));
    }
}

TEST_F(TDialogPartTest, AParentCycleEndsTheWalk)
{
    const TBrelloquinObject dialog = db.New(eDialogs);
    const TDialogPart part = AddPart(dialog, "Loop");
    const TBrelloquinObject inner = db.NewChild(part, eDialogs, XN_DialogPartNextDialog);
    const TDialogPart nested = AddPart(inner, "Again");
    // Damaged data: the outer dialog claims to be owned by the nested part.
    dialog.RecordParent(nested, XN_DialogPartNextDialog);
    EXPECT_TRUE(nested.GetDisplayText().EndsWith(" Again"));
}
