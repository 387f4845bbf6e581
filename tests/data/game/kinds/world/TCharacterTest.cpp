// Tests of the character kind: giving and taking items, scrolling the item interface, listing.
#include "data/game/kinds/KindsTestDatabase.h"

#include "data/model/TObjectList.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

using namespace kindsdb;

namespace {

// The field db is declared before character, so db exists when character's initializer calls
// db.New.
class TCharacterTest : public ::testing::Test
{
protected:
    TBrelloquinObject NewItem(const wxString& name)
    {
        // Items are children of the game in XN_GameItems, named so that ItemNames can compare
        // them.
        TBrelloquinObject item = db.NewChild(db.Game(), eObjects, XN_GameItems);
        item.SetName(name);
        return item;
    }

    // An interface of the character with buttons of the given types.
    TBrelloquinObject AddInterface(const std::vector<int>& buttonTypes)
    {
        // Each type in buttonTypes becomes one child button of a new interface, which is then
        // linked from the character's XN_CharacterInterfaces field.
        const TBrelloquinObject interface = db.New(eInterfaces);
        for (int type : buttonTypes)
            db.NewChild(interface, eButtons, XN_InterfaceButtons).SetInt(XN_ButtonType, type, false);
        character.SetLink(XN_CharacterInterfaces, interface, false);
        return interface;
    }

    std::vector<wxString> ItemNames() const
    {
        // The names come in the stored order of XN_CharacterItems, so the tests check order as
        // well as membership.
        TObjectList items;
        character.GetLinks(XN_CharacterItems, false, items);
        std::vector<wxString> names;
        for (const auto& item : items)
            names.push_back(item->GetName());
        return names;
    }

    TKindsDatabase db;
    TCharacter character{db.New(eCharacters)};
};

} // namespace

TEST_F(TCharacterTest, GivesAnItemOnce)
{
    const TBrelloquinObject key = NewItem("key");
    EXPECT_TRUE(character.AddItem(key, false));
    EXPECT_TRUE(character.AddItem(NewItem("coin"), false));
    // Giving an item that is already held returns false and leaves the list as it was, as does
    // giving an empty item or giving to an empty character.
    EXPECT_FALSE(character.AddItem(key, false));
    EXPECT_EQ((std::vector<wxString>{"key", "coin"}), ItemNames());
    EXPECT_FALSE(character.AddItem(TBrelloquinObject(), false));
    EXPECT_FALSE(TCharacter().AddItem(key, false));
}

TEST_F(TCharacterTest, GivingScrollsTheLastItemIntoView)
{
    // The cases treat buttons of type 0 as item slots: {3, 1, 2} has none and never scrolls. For
    // example, in "page turns" the four slots show items 0 to 3, the new item is item 4, and the
    // position moves by the step of 4. In "single steps" the two slots end on items 4 and 5 at
    // position 4. In "negative step" the two slots show items 3 and 4 at position 3. A position of
    // 7 that is already past the new item is kept.
    struct ScrollCase { const char* name; std::vector<int> buttons; int step; int position; int held; int expected; };
    const ScrollCase kCases[] = {
        {"page turns", {0, 0, 0, 0}, 4, 0, 4, 4},
        {"still fits", {0, 0, 0, 0}, 4, 0, 3, 0},
        {"single steps", {3, 0, 0}, 1, 0, 5, 4},
        {"negative step counts by size", {0, 0}, -3, 0, 4, 3},
        {"no step", {0, 0, 0, 0}, 0, 0, 4, 0},
        {"no item slots", {3, 1, 2}, 4, 0, 4, 0},
        {"already further", {0, 0}, 1, 7, 4, 7},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clearing the database and making a new character for each case keeps items and
        // interfaces of earlier cases out of this one.
        db.ClearAll();
        character = db.New(eCharacters);
        const TBrelloquinObject interface = AddInterface(c.buttons);
        interface.SetInt(XN_InterfaceScrollStepSize, c.step, false);
        interface.SetInt(XN_InterfaceItemsScrollPosition, c.position, false);
        for (int i = 0; i < c.held; ++i)
            character.AddItem(NewItem(wxString::Format("item %d", i)), false);
        ASSERT_EQ(static_cast<size_t>(c.held), ItemNames().size());
        // Items given with false leave the scroll position as it was; only the checked call passes
        // true.
        EXPECT_EQ(c.position, interface.GetInt(XN_InterfaceItemsScrollPosition));
        EXPECT_TRUE(character.AddItem(NewItem("new"), true));
        EXPECT_EQ(c.expected, interface.GetInt(XN_InterfaceItemsScrollPosition));
    }
}

TEST_F(TCharacterTest, ScrollsOnlyTheFirstInterfaceWithItemSlots)
{
    const TBrelloquinObject commands = AddInterface({3, 3});
    const TBrelloquinObject inventory = AddInterface({0});
    const TBrelloquinObject second = AddInterface({0});
    character.AddItem(NewItem("a"), true);
    character.AddItem(NewItem("b"), true);
    // Two type-3 buttons give no item slots, so commands keeps -1. The inventory's one slot shows
    // the second item, index 1. The later interface is left at -1 even though it has a slot.
    EXPECT_EQ(-1, commands.GetInt(XN_InterfaceItemsScrollPosition));
    EXPECT_EQ(1, inventory.GetInt(XN_InterfaceItemsScrollPosition));
    EXPECT_EQ(-1, second.GetInt(XN_InterfaceItemsScrollPosition));
}

TEST_F(TCharacterTest, GivesManyItemsOnceEach)
{
    const TBrelloquinObject key = NewItem("key");
    const TBrelloquinObject coin = NewItem("coin");
    character.AddItem(key, false);
    TObjectList items;
    // Key is already held and coin appears twice in the list; the character ends with each item
    // once, in the order first given.
    for (const TBrelloquinObject* item : {&coin, &key, &coin})
        items.PushBack(*item);
    character.AddItems(items);
    EXPECT_EQ((std::vector<wxString>{"key", "coin"}), ItemNames());
}

TEST_F(TCharacterTest, TakesOnlyHeldItems)
{
    const TBrelloquinObject key = NewItem("key");
    const TBrelloquinObject coin = NewItem("coin");
    character.AddItem(key, false);
    character.AddItem(coin, false);
    testdb::TRecordingListener listener;
    character.AddObserver(&listener, 1);
    // Removing an item that is not held returns false and sends no notice to the observer;
    // removing a held one sends exactly one, for XN_CharacterItems.
    EXPECT_FALSE(character.RemoveItem(NewItem("stone")));
    EXPECT_TRUE(listener.fCalls.empty()) << "nothing is stored for an item not held";
    EXPECT_TRUE(character.RemoveItem(key));
    EXPECT_EQ((std::vector<wxString>{"coin"}), ItemNames());
    ASSERT_EQ(1u, listener.fCalls.size());
    EXPECT_EQ(XN_CharacterItems, listener.fCalls[0].fieldId);
    // The listener is a local of this body, while character lives in the fixture; without this
    // call the character would keep the address of a destroyed listener.
    character.RemoveObserver(&listener);
}

TEST_F(TCharacterTest, ListsAllCharactersByName)
{
    character.SetName("Zoe");
    character.SetInt(XN_CharacterVisibility, 80, false);
    const TBrelloquinObject scene = db.New(eScenes);
    scene.SetName("Harbour");
    character.SetLink(XN_CharacterScene, scene, false);
    TBrelloquinObject other = db.New(eCharacters);
    other.SetName("Abe");
    other.SetBool(XN_CharacterActive, true, false);
    other.SetInt(XN_CharacterVisibility, 100, false);

    wxArrayString lines;
    TCharacter::ListAll(lines, db);
    // Abe is listed before Zoe although Zoe was made first. A character with no scene shows "" and
    // Id -1, and each character takes two lines and a blank one.
    const wxString expected[] = {
        "All Characters:",
        wxString::Format("Character: \"Abe\" (Id: %d), Current Scene: \"\" (Id: -1)", other.GetId().fObjectId),
        "Active: True, Visibility: 100%",
        "",
        wxString::Format("Character: \"Zoe\" (Id: %d), Current Scene: \"Harbour\" (Id: %d)",
                         character.GetId().fObjectId, scene.GetId().fObjectId),
        "Active: False, Visibility: 80%",
        "",
    };
    ASSERT_EQ(std::size(expected), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(expected[i], lines[i]);

    TKindsDatabase empty;
    lines.clear();
    TCharacter::ListAll(lines, empty);
    ASSERT_EQ(1u, lines.size());
    // A database with no characters gives this single line instead of the heading.
    EXPECT_EQ("This Game Has No Characters", lines[0]);
}
