// Tests of the interface and button kinds: button conditions and command tests, shown texts, the
// interface's sprite size and command cycling.
#include "data/game/kinds/KindsTestDatabase.h"

#include <gtest/gtest.h>

using namespace kindsdb;

namespace {

// Fixture with one database and one interface. AddButton links each button into that interface's
// button list.
class TInterfaceTest : public ::testing::Test
{
protected:
    // A button of the interface with the given type; disabled buttons get a false condition.
    TButton AddButton(int type, bool enabled = true)
    {
        // Being in the interface's list is what makes a button take part in command cycling and
        // the standard-command check.
        const TButton button(db.NewChild(interface, eButtons, XN_InterfaceButtons));
        button.SetInt(XN_ButtonType, type, false);
        if (!enabled) {
            // A linked condition whose value is false disables the button.
            const TBrelloquinObject condition = db.New(eConditions);
            condition.SetBool(XN_ConditionValue, false, false);
            button.SetLink(XN_ButtonCondition, condition, false);
        }
        return button;
    }

    TKindsDatabase db;
    // Initialized after db, because members are initialized in declaration order.
    TInterface interface{db.New(eInterfaces)};
};

} // namespace

TEST_F(TInterfaceTest, ButtonConditionAndNegateFlag)
{
    // A missing condition counts as met. The negate flag inverts the result in every row, the
    // missing condition included.
    struct ConditionCase { const char* name; int condition; bool negate; bool met; };
    // condition: -1 none, 0 false, 1 true
    const ConditionCase kCases[] = {
        {"none", -1, false, true}, {"none negated", -1, true, false}, {"true", 1, false, true},
        {"false", 0, false, false}, {"false negated", 0, true, true},  {"true negated", 1, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const TButton button(db.New(eButtons));
        // -1 links no condition at all.
        if (c.condition >= 0) {
            const TBrelloquinObject condition = db.New(eConditions);
            condition.SetBool(XN_ConditionValue, c.condition == 1, false);
            button.SetLink(XN_ButtonCondition, condition, false);
        }
        button.SetBool(XN_ButtonConditionNegate, c.negate, false);
        EXPECT_EQ(c.met, button.IsConditionMet());
    }
}

TEST_F(TInterfaceTest, CommandButtonsAreOfTypeThreeAndSix)
{
    // Indexed by button type: of types 0 to 7, only 3 and 6 are commands.
    const bool kCommand[] = {false, false, false, true, false, false, true, false};
    for (int type = 0; type < static_cast<int>(std::size(kCommand)); ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(kCommand[type], AddButton(type).IsCommand());
    }
    // An empty button handle is not a command.
    EXPECT_FALSE(TButton().IsCommand());
}

TEST_F(TInterfaceTest, StandardCommandIsTheOwnersDefault)
{
    const TButton look = AddButton(TButton::eButtonCommand);
    const TButton take = AddButton(TButton::eButtonCommand);
    EXPECT_FALSE(look.IsStandardCommand());
    // A button is the standard command only when its owning interface links it in
    // XN_InterfaceStandardCommand.
    interface.SetLink(XN_InterfaceStandardCommand, look, false);
    EXPECT_TRUE(look.IsStandardCommand());
    EXPECT_FALSE(take.IsStandardCommand());
    EXPECT_FALSE(TButton(db.New(eButtons)).IsStandardCommand()) << "a button without an interface";
    EXPECT_FALSE(TButton().IsStandardCommand());
}

TEST_F(TInterfaceTest, SelectNextCommandSkipsDisabledAndOtherButtons)
{
    // The list is a (command), a placeholder, b (disabled command in group), c (command in group),
    // then a scroll-up button.
    const TButton a = AddButton(TButton::eButtonCommand);
    AddButton(TButton::eButtonPlaceholder);
    const TButton b = AddButton(TButton::eButtonCommandInGroup, false);
    const TButton c = AddButton(TButton::eButtonCommandInGroup);
    AddButton(TButton::eButtonScrollUp);

    struct StepCase { const TButton* from; const TButton* to; };
    // From c the search wraps to a. From a it skips the placeholder and the disabled b. Starting
    // on the disabled b still moves on to c.
    const StepCase kSteps[] = {{&c, &a}, {&a, &c}, {&b, &c}};
    for (const auto& step : kSteps) {
        interface.SetLink(XN_InterfaceActiveCommand, *step.from, false);
        interface.SelectNextCommand();
        EXPECT_EQ(*step.to, interface.GetLink(XN_InterfaceActiveCommand));
    }
}

TEST_F(TInterfaceTest, SelectNextCommandFollowsTheButtonOrder)
{
    TButton first = AddButton(TButton::eButtonCommand);
    TButton second = AddButton(TButton::eButtonCommand);
    TButton third = AddButton(TButton::eButtonCommand);
    // Lower order comes first, giving third (3), second (4), first (5). The command after second
    // is therefore first.
    first.SetOrder(5);
    second.SetOrder(4);
    third.SetOrder(3);
    interface.SetLink(XN_InterfaceActiveCommand, second, false);
    interface.SelectNextCommand();
    EXPECT_EQ(first, interface.GetLink(XN_InterfaceActiveCommand));
}

TEST_F(TInterfaceTest, SelectNextCommandWithoutAlternativeChangesNothing)
{
    const TButton only = AddButton(TButton::eButtonCommand);
    AddButton(TButton::eButtonCommand, false);
    // With no active command, the call leaves it empty instead of picking one.
    interface.SelectNextCommand();
    EXPECT_TRUE(interface.GetLink(XN_InterfaceActiveCommand).IsEmpty()) << "no active command";

    interface.SetLink(XN_InterfaceActiveCommand, only, false);
    // The other command is disabled, so the only enabled one stays active.
    interface.SelectNextCommand();
    EXPECT_EQ(only, interface.GetLink(XN_InterfaceActiveCommand));

    const TButton stranger(db.New(eButtons));
    // A button outside the interface's list is left active as it is.
    interface.SetLink(XN_InterfaceActiveCommand, stranger, false);
    interface.SelectNextCommand();
    EXPECT_EQ(stranger, interface.GetLink(XN_InterfaceActiveCommand)) << "not one of the buttons";
    // An empty interface handle must accept the call as well.
    TInterface().SelectNextCommand();
}

TEST_F(TInterfaceTest, SpriteSizeIsTheCuttingSize)
{
    TSprite sprite(wxFileName("panel.png"));
    sprite.SetCutting(wxRect(10, 20, 640, 80));
    sprite.SetPosition(wxPoint(0, 400), 50);
    interface.SetSprite(XN_InterfaceSprite, sprite, false);
    // Size comes from the cutting rectangle. The position and the scale of 50 do not affect it.
    EXPECT_EQ(640, interface.GetSpriteWidth());
    EXPECT_EQ(80, interface.GetSpriteHeight());
}

TEST(KindNames, ShownNamesAreTextsInTheCurrentLanguage)
{
    TKindsDatabase db;
    db.NewCurrentLanguage();
    const auto setText = [](const TBrelloquinObject& owner, int fieldId, const wxString& text) {
        // Writes into the entry for the current language, which these texts have because they are
        // created after NewCurrentLanguage.
        TText(owner.GetLink(fieldId)).GetTextLanguage().SetString(XN_TextLanguageText, text, false);
    };
    const TScene scene(db.New(eScenes));
    setText(scene, XN_SceneName, "Harbour");
    const TButton button(db.New(eButtons));
    setText(button, XN_ButtonName, "Use");
    // The test creates the conjunction text itself before writing to it, while the name texts are
    // used as their owners link them.
    db.NewChild(button, eTexts, XN_ButtonConjunction);
    setText(button, XN_ButtonConjunction, "with");
    const TObject object(db.New(eObjects));
    object.SetName("rope-01");
    wxString name = "stale";
    EXPECT_EQ("Harbour", scene.GetName(name));
    EXPECT_EQ("Use", button.GetName(name));
    EXPECT_EQ("with", button.GetConjunction(name));
    EXPECT_EQ("rope-01", object.GetName(name)) << "an empty text falls back to the object's name";
    setText(object, XN_ObjectName, "rope");
    EXPECT_EQ("rope", object.GetName(name));
    EXPECT_EQ("rope-01", object.GetName()) << "the object's own name stays reachable";

    // A fresh button yields an empty conjunction, and empty handles yield empty names.
    EXPECT_EQ("", TButton(db.New(eButtons)).GetConjunction(name));
    for (const wxString& empty : {TScene().GetName(name), TButton().GetName(name), TObject().GetName(name)})
        EXPECT_EQ("", empty);

    // Texts made before this second language have no entry for it.
    db.NewCurrentLanguage();
    EXPECT_EQ("", scene.GetName(name)) << "no entry for the current language";
}
