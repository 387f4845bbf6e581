// Tests of a character's comments, its interfaces with the active command that follows them, and
// the items it is given or gives away.
#include "CharacterFixtures.h"

#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/core/TText.h"
#include "engine/character/TCharacterInterfaceService.h"
#include "engine/scene/TEventRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace chartest;

namespace {

// The engine's runtime interfaces, one per Interfaces object given; records what is asked of them.
// The characters never look into a runtime interface: distinct addresses stand for them.
class TFakeInterfaceService : public TCharacterInterfaceService
{
public:
    // One byte slot per Interfaces object, in the order given; the slot's address is the runtime
    // interface of that object.
    explicit TFakeInterfaceService(const std::vector<TBrelloquinObject>& interfaces)
        : fObjects(interfaces)
        , fSlots(interfaces.size())
    {
        // Installed as the engine's interface service while this object lives; the destructor
        // installs nullptr.
        Install(this);
    }
    ~TFakeInterfaceService() override { Install(nullptr); }

    // Slot i as a runtime interface; At(2) stands for the third object given.
    TRuntimeInterface* At(size_t i) { return reinterpret_cast<TRuntimeInterface*>(&fSlots[i]); }
    // Inverts At by pointer difference: the address of slot 2 minus the start of the slots gives
    // 2, the index into fObjects.
    size_t IndexOf(TRuntimeInterface& runtime) const
    {
        return static_cast<size_t>(reinterpret_cast<const char*>(&runtime) - fSlots.data());
    }

    // Every slot, in the order of the objects; GetInterfaces in the tests returns only those a
    // character links.
    void GetAllInterfaces(std::vector<TRuntimeInterface*>& interfaces) override
    {
        interfaces.clear();
        for (size_t i = 0; i < fSlots.size(); ++i)
            interfaces.push_back(At(i));
    }
    // Maps a runtime interface back to its object; fObjects must still hold that index.
    const TBrelloquinObject& GetInterfaceObject(TRuntimeInterface& runtime) override
    {
        return fObjects[IndexOf(runtime)];
    }
    // Records the name of each interface whose buttons are deactivated, in call order.
    void DeactivateButtons(TRuntimeInterface& runtime) override
    {
        fDeactivated.push_back(fObjects[IndexOf(runtime)].GetName());
    }
    // Keeps the latest item names per interface name; a later call replaces the earlier list.
    void UpdateItems(TRuntimeInterface& runtime, const TObjectList& items) override
    {
        std::vector<wxString> names;
        for (const auto& item : items)
            names.push_back(item->GetName());
        fItems[fObjects[IndexOf(runtime)].GetName()] = names;
    }
    // Counted, so a test can check how often a rebuild and a layout are asked for.
    void RebuildActiveInterfaces() override { ++fRebuilds; }
    void LayoutInterfaces() override { ++fLayouts; }

    std::vector<TBrelloquinObject> fObjects;
    // Only the addresses of these bytes are used.
    std::vector<char> fSlots;
    std::vector<wxString> fDeactivated;
    // Latest item names per interface name, as written by UpdateItems.
    std::map<wxString, std::vector<wxString>> fItems;
    int fRebuilds = 0;
    int fLayouts = 0;
};

// Builds a TObjectList in the given order, for the tests' link writes.
TObjectList List(const std::vector<TBrelloquinObject>& objects)
{
    TObjectList list;
    for (const TBrelloquinObject& object : objects)
        list.PushBack(object);
    return list;
}

// A text of the game with that content in the current language.
TBrelloquinObject MakeText(TCharacterWorld& world, const wxString& content)
{
    // No parent and link index -1; its name is the content, which the tests compare with what was
    // said.
    const TBrelloquinObject text = world.fGame.Create(eTexts, TBrelloquinObject(), -1, content);
    // The content is also set as the text of the current language.
    TText(text).GetTextLanguage().SetString(XN_TextLanguageText, content, false);
    return text;
}

TEST(TRuntimeCharacterComments, CommandsFindTheirTextsTheirGroupsOrTheDefault)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    const TBrelloquinObject interface = world.fGame.Create(eInterfaces, world.Game(), XN_GameInterfaces, "Verbs");
    // Adds a button of the given type to the Verbs interface.
    const auto command = [&](const wxString& name, int type) {
        const TBrelloquinObject button = world.fGame.Create(eButtons, interface, XN_InterfaceButtons, name);
        button.SetInt(XN_ButtonType, type, false);
        return button;
    };
    // The buttons of a group stay the interface's: the group lists them with plain links.
    const auto joinGroup = [](const TBrelloquinObject& group, const TBrelloquinObject& member) {
        TObjectList members;
        members.PushBack(member);
        group.SetLinks(XN_ButtonGroup, members, false);
    };
    const TBrelloquinObject use = command("Use", TButton::eButtonCommand);
    const TBrelloquinObject push = command("Push", TButton::eButtonCommandInGroup);
    const TBrelloquinObject look = command("Look", TButton::eButtonCommand);
    const TBrelloquinObject moves = command("Moves", TButton::eButtonCommandGroup);
    joinGroup(moves, push);
    // Wield, though of the in-group type, lists Swing and lends it its text, as the cases below
    // expect.
    const TBrelloquinObject swing = command("Swing", TButton::eButtonCommand);
    const TBrelloquinObject wield = command("Wield", TButton::eButtonCommandInGroup);
    joinGroup(wield, swing);
    // Only group buttons lend their texts to the buttons of their group.
    const TBrelloquinObject kick = command("Kick", TButton::eButtonCommand);
    // Plain is a plain command listing Kick, so Kick falls back to the entry for no command.
    const TBrelloquinObject plain = command("Plain", TButton::eButtonCommand);
    joinGroup(plain, kick);

    // A comment set of the hero, made current further on.
    const TBrelloquinObject set = world.fGame.Create(eCommentSets, hero, XN_CharacterCommentSets, "Remarks");
    const auto entry = [&](const TBrelloquinObject& forCommand, const wxString& content) {
        const TBrelloquinObject e = world.fGame.Create(eCommentSetEntries, set, XN_CommentSetEntries, "");
        e.SetLink(XN_CommentSetEntryCommand, forCommand, false);
        e.SetLink(XN_CommentSetEntryText, MakeText(world, content), false);
    };
    // The entry without command, said when no other entry fits.
    entry(TBrelloquinObject(), "Hmm.");
    entry(use, "It won't budge.");
    entry(moves, "Too heavy.");
    entry(wield, "Careful.");
    entry(plain, "Plainly not.");
    // The listened write makes this set the one SayComment reads.
    hero.SetLink(XN_CharacterCurrentCommentSet, set, true);
    // Every comment shown must carry this alignment of the game.
    world.Game().SetInt(XN_GameTextAlignment, 2, false);

    struct CommentCase
    {
        TBrelloquinObject command;
        const char* said;
    };
    // Use has its own entry; Push takes its group Moves' text; Look has none and gets the default;
    // Swing takes Wield's; Kick's list owner Plain lends nothing.
    const CommentCase kCases[] = {{use, "It won't budge."}, {push, "Too heavy."}, {look, "Hmm."},
                                  {moves, "Too heavy."},     {swing, "Careful."},   {kick, "Hmm."}};
    for (const CommentCase& c : kCases) {
        SCOPED_TRACE(c.said);
        // Cleared per case, so the one shown text is this case's.
        world.fTexts.fShown.clear();
        hero.SayComment(c.command);
        ASSERT_EQ(1u, world.fTexts.fShown.size());
        EXPECT_EQ(c.said, world.fTexts.fShown[0].text.GetName());
        EXPECT_EQ(&hero, world.fTexts.fShown[0].speaker);
        EXPECT_EQ(2, world.fTexts.fShown[0].alignment);
    }

    // Without entries for no command, a command without texts says nothing.
    const TBrelloquinObject terse = world.fGame.Create(eCommentSets, hero, XN_CharacterCommentSets, "Terse");
    hero.SetLink(XN_CharacterCurrentCommentSet, terse, true);
    world.fTexts.fShown.clear();
    hero.SayComment(look);
    EXPECT_TRUE(world.fTexts.fShown.empty());
}

TEST(TRuntimeCharacterComments, EntriesWithoutCommandSpeakForEveryCommand)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    const TBrelloquinObject set = world.fGame.Create(eCommentSets, hero, XN_CharacterCommentSets, "Remarks");
    // Two entries without command, each with its own text.
    for (const wxString content : {"Hmm.", "No."}) {
        const TBrelloquinObject e = world.fGame.Create(eCommentSetEntries, set, XN_CommentSetEntries, "");
        e.SetLink(XN_CommentSetEntryText, MakeText(world, content), false);
    }
    hero.SetLink(XN_CharacterCurrentCommentSet, set, true);
    std::set<wxString> said;
    // Twenty tries of the same command; the set gathers the texts said, whatever their order or
    // count.
    for (int i = 0; i < 20; ++i) {
        world.fTexts.fShown.clear();
        hero.SayComment(world.fUse);
        ASSERT_EQ(1u, world.fTexts.fShown.size());
        said.insert(world.fTexts.fShown[0].text.GetName());
    }
    EXPECT_EQ((std::set<wxString>{"Hmm.", "No."}), said);
}

TEST(TRuntimeCharacterComments, TheActiveCommandFollowsTheInterfaces)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // Each interface gets one button, made its active command only when withCommand is set.
    const auto makeInterface = [&](const wxString& name, bool withCommand) {
        const TBrelloquinObject made = world.fGame.Create(eInterfaces, world.Game(), XN_GameInterfaces, name);
        const TBrelloquinObject button = world.fGame.Create(eButtons, made, XN_InterfaceButtons, name + " command");
        if (withCommand)
            made.SetLink(XN_InterfaceActiveCommand, button, false);
        return made;
    };
    // Verbs2 and Tools have an active command, Bag none.
    const TBrelloquinObject verbs = makeInterface("Verbs2", true);
    const TBrelloquinObject bag = makeInterface("Bag", false);
    const TBrelloquinObject tools = makeInterface("Tools", true);
    // Slots in this order: At(0) is Verbs2, At(1) Bag, At(2) Tools.
    TFakeInterfaceService service({verbs, bag, tools});

    // The listened write picks the runtime interfaces of the linked objects, takes the first
    // active command found, here Verbs2's, for both character and game, and asks for one rebuild
    // and one layout.
    hero.SetLinks(XN_CharacterInterfaces, List({verbs, bag}), true);
    std::vector<TRuntimeInterface*> interfaces;
    hero.GetInterfaces(interfaces);
    EXPECT_EQ((std::vector<TRuntimeInterface*>{service.At(0), service.At(1)}), interfaces);
    EXPECT_EQ(verbs.GetLink(XN_InterfaceActiveCommand), hero.GetLink(XN_CharacterActiveCommand));
    EXPECT_EQ(verbs.GetLink(XN_InterfaceActiveCommand), world.Game().GetLink(XN_GameActiveCommand));
    EXPECT_EQ(1, service.fRebuilds);
    EXPECT_EQ(1, service.fLayouts);

    // The active command's interface goes: the first remaining one with a command gives it.
    hero.SetLinks(XN_CharacterInterfaces, List({bag, tools}), true);
    // Verbs2 dropped out, and its buttons were deactivated.
    EXPECT_EQ(std::vector<wxString>{"Verbs2"}, service.fDeactivated);
    EXPECT_EQ(tools.GetLink(XN_InterfaceActiveCommand), hero.GetLink(XN_CharacterActiveCommand));

    // No remaining interface has one: the command stays.
    hero.SetLinks(XN_CharacterInterfaces, List({bag}), true);
    EXPECT_EQ(tools.GetLink(XN_InterfaceActiveCommand), hero.GetLink(XN_CharacterActiveCommand));

    const TBrelloquinObject key = world.MakeObject(world.fRoom, "Key", {0, 0});
    // A listened item write sends the items to the hero's interface, Bag.
    hero.SetLinks(XN_CharacterItems, List({key}), true);
    EXPECT_EQ(std::vector<wxString>{"Key"}, service.fItems["Bag"]);
}

TEST(TRuntimeCharacterComments, InterfacesRebuiltByTheEngineAreTheOnesUsed)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    const TBrelloquinObject bag = world.fGame.Create(eInterfaces, world.Game(), XN_GameInterfaces, "Bag");
    const TBrelloquinObject key = world.MakeObject(world.fRoom, "Key", {0, 0});
    // The first service serves the interface link write.
    TFakeInterfaceService first({bag});
    hero.SetLinks(XN_CharacterInterfaces, List({bag}), true);
    // The engine makes its interfaces anew; the old ones are not asked again.
    TFakeInterfaceService rebuilt({bag});
    // Its objects are cleared, leaving the first service nothing to map its slot to.
    first.fObjects.clear();
    std::vector<TRuntimeInterface*> interfaces;
    // The runtime interface returned is the new service's slot, not the one the link write used.
    hero.GetInterfaces(interfaces);
    EXPECT_EQ(std::vector<TRuntimeInterface*>{rebuilt.At(0)}, interfaces);
    hero.SetLinks(XN_CharacterItems, List({key}), true);
    EXPECT_EQ(std::vector<wxString>{"Key"}, rebuilt.fItems["Bag"]);
}

// Names of the character's items, in the order GetLinks gives them.
std::vector<wxString> ItemNames(const TBrelloquinObject& character)
{
    TObjectList items;
    character.GetLinks(XN_CharacterItems, false, items);
    std::vector<wxString> names;
    for (const auto& item : items)
        names.push_back(item->GetName());
    return names;
}

TEST(TRuntimeCharacterComments, ItemsAreNeitherLostNorCopied)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {200, 300});
    const TBrelloquinObject key = world.MakeObject(world.fRoom, "Key", {0, 0});
    const TBrelloquinObject coin = world.MakeObject(world.fRoom, "Coin", {0, 0});
    const TBrelloquinObject map = world.MakeObject(world.fRoom, "Map", {0, 0});
    // Unlistened writes; the key is in both lists at the start.
    hero.SetLinks(XN_CharacterItems, List({key}), false);
    sister.SetLinks(XN_CharacterItems, List({key, coin}), false);

    TEventRecord gift;
    gift.fItem = key;
    gift.fCharacter = &hero;
    // Sister receives the key from the hero: it leaves him, and she ends with one key, not two.
    EXPECT_TRUE(sister.ReceiveItem(gift));
    EXPECT_EQ((std::vector<wxString>{"Coin", "Key"}), ItemNames(sister));
    EXPECT_TRUE(ItemNames(hero).empty());
    // Nobody gives himself anything; an empty item gives nothing.
    gift.fCharacter = &sister;
    // The giver is the receiver.
    EXPECT_FALSE(sister.ReceiveItem(gift));
    gift.fItem = TBrelloquinObject();
    gift.fCharacter = &hero;
    // An empty item.
    EXPECT_FALSE(sister.ReceiveItem(gift));

    // Coin is now on both sides again; the map is only the hero's.
    hero.SetLinks(XN_CharacterItems, List({map, coin}), false);
    // All of the hero's items go to the sister: the coin stays single and the map joins.
    hero.MoveAllItemsTo(sister);
    EXPECT_EQ((std::vector<wxString>{"Coin", "Key", "Map"}), ItemNames(sister));
    EXPECT_TRUE(ItemNames(hero).empty());
    // Moving to oneself changes nothing.
    sister.MoveAllItemsTo(sister);
    EXPECT_EQ((std::vector<wxString>{"Coin", "Key", "Map"}), ItemNames(sister));
    // Moving to an empty object: the sister keeps all three.
    sister.MoveAllItemsTo(TBrelloquinObject());
    EXPECT_EQ(3u, ItemNames(sister).size());
}

} // namespace
