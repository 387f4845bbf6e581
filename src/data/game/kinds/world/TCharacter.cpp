// TCharacter: schema of the Characters table, the defaults of a new character and of a character
// read from a game document, the inventory and the console listing.
#include "data/game/kinds/world/TCharacter.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"

#include <algorithm>
#include <climits>

namespace {

// Four-argument form, as for Conditions, without the storage argument the save-game tables pass;
// shared by GetTableClass and RegisterFields.
TTableClass gTableClass(XN_Character, eCharacters, -1, -1);

// Rows mix game-document fields, kStoreBoth fields (walking sound, current outfit and comment set,
// scale factor) and save-game state; Texts is read only by versions 23 to 32.
constexpr TFieldRow kFields[] = {
    {XN_CharacterName, ftLink, kAnyTable, 23},
    {XN_CharacterWalkingSound, ftPath, kAnyTable, 23, -1, kStoreBoth},
    {XN_CharacterInterfaces, ftLinkList, eInterfaces, 2},
    {XN_CharacterFont, ftLink, eFonts, 23},
    {XN_CharacterCurrentOutfit, ftLink, eOutfits, 23, -1, kStoreBoth},
    {XN_CharacterCurrentCommentSet, ftLink, eCommentSets, 23, -1, kStoreBoth},
    {XN_CharacterDialogCursor, ftLink, kAnyTable, 23},
    {XN_CharacterDialogs, ftLinkList, eDialogs, 23},
    {XN_CharacterTexts, ftLinkList, eTexts, 23, 32},
    {XN_CharacterActions, ftLinkList, eActions, 23},
    {XN_CharacterOutfits, ftLinkList, eOutfits, 23},
    {XN_CharacterCommentSets, ftLinkList, eCommentSets, 23},
    {XN_CharacterStartObject, ftLink, eObjects, 23},
    {XN_CharacterValues, ftLinkList, eValues, 24},
    {XN_CharacterConditions, ftLinkList, eConditions, 24},
    {XN_CharacterScale, ftBool, kAnyTable, 41},
    {XN_CharacterActiveDialogFont, ftLink, eFonts, 41},
    {XN_CharacterInactiveDialogFont, ftLink, eFonts, 57},
    {XN_CharacterDialogArea, ftRect, kAnyTable, 41},
    {XN_CharacterDialogActiveScrollUp, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogInactiveScrollUp, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogActiveScrollDown, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogInactiveScrollDown, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogSprite, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogVerticalSpace, ftInt, kAnyTable, 41},
    {XN_CharacterActive, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterScene, ftLink, eScenes, 1, -1, kStoreSaveGame},
    {XN_CharacterFollowCharacter, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterActionCharacter, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterFollowAction, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterFollowReachDistance, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterAnimState, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterDirection, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterState, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterPosition, ftPoint, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterDestination, ftPoint, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterDestinationObject, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterActiveCommand, ftLink, eButtons, 1, -1, kStoreSaveGame},
    {XN_CharacterInterfaceWithItems, ftLink, kAnyTable, -1, -1, kStoreSaveGame, 100, 114},
    {XN_CharacterAlpha, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 47, 100},
    {XN_CharacterDestAlpha, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 47, 100},
    {XN_CharacterTimeToDestAlpha, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 47, 100},
    {XN_CharacterAnimIndex, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 51, -1},
    {XN_CharacterScaleFactor, ftInt, kAnyTable, 52, -1, kStoreBoth, 52, -1},
    {XN_CharacterVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_CharacterDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_CharacterTimeToDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_CharacterItems, ftLinkList, kAnyTable, -1, -1, kStoreSaveGame, 114, -1},
    {XN_CharacterTint, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 115, -1},
};

// The number of item slots (placeholder buttons) of an interface.
int CountItemSlots(const TBrelloquinObject& interface)
{
    // Only placeholder buttons count; other buttons of the interface hold no item.
    TObjectList buttons;
    interface.GetLinks(XN_InterfaceButtons, false, buttons);
    return static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](const auto& button) {
        return button->GetInt(XN_ButtonType) == TButton::eButtonPlaceholder;
    }));
}

// Scrolls the first interface of the character that shows items until the last of itemCount
// items is on the visible page.
void ScrollToLastItem(const TBrelloquinObject& character, int itemCount)
{
    TObjectList interfaces;
    character.GetLinks(XN_CharacterInterfaces, false, interfaces);
    // Interfaces without slots are skipped; the first one with slots is the only one used, and the
    // function returns after it whether it scrolled or not.
    for (const auto& interface : interfaces) {
        const int slots = CountItemSlots(*interface);
        if (slots == 0)
            continue;
        // The values come from game data: 64 bits keep the sums from overflowing.
        const long long step = std::llabs(static_cast<long long>(interface->GetInt(XN_InterfaceScrollStepSize)));
        const long long position = interface->GetInt(XN_InterfaceItemsScrollPosition);
        // Items beyond the visible page, which shows indexes position through position + slots -
        // 1; zero or less means the last item is already reachable.
        const long long missing = itemCount - (position + slots);
        if (step > 0 && missing > 0) {
            // Rounded up to whole steps. E.g. position 0, 4 slots, 10 items, step 3: missing 6,
            // steps 2, new position 6, so items 7 to 10 are on the page.
            const long long steps = (missing + step - 1) / step;
            // Clamped so the new position still fits an int before it is stored.
            const long long scrolled = std::min<long long>(position + steps * step, INT_MAX);
            interface->SetInt(XN_InterfaceItemsScrollPosition, static_cast<int>(scrolled), true);
        }
        return;
    }
}

} // namespace

TTableClass* TCharacter::GetTableClass()
{
    return &gTableClass;
}

void TCharacter::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead(OnAfterRead);
}

void TCharacter::OnCreate(const TBrelloquinObject& character)
{
    // A new character owns a name text and one outfit, which also becomes its current outfit.
    CreateOwnedObject(character, eTexts, XN_CharacterName);
    const TBrelloquinObject outfit = CreateOwnedObject(character, eOutfits, XN_CharacterOutfits);
    character.SetLink(XN_CharacterCurrentOutfit, outfit, true);
    // Scaling is on at factor 100 and the dialog vertical space is 10.
    character.SetBool(XN_CharacterScale, true, false);
    character.SetInt(XN_CharacterScaleFactor, 100, false);
    character.SetInt(XN_CharacterDialogVerticalSpace, 10, false);
}

void TCharacter::OnAfterRead(const TBrelloquinObject& character)
{
    // Each character read from a game document starts active, fully visible at 100 with no fade
    // pending, facing direction 0 at animation index 0; follow distance and tint start at -1.
    character.SetBool(XN_CharacterActive, true, false);
    character.SetInt(XN_CharacterAnimIndex, 0, false);
    character.SetInt(XN_CharacterVisibility, 100, false);
    character.SetInt(XN_CharacterDestVisibility, 100, false);
    character.SetInt(XN_CharacterTimeToDestVisibility, 0, false);
    character.SetInt(XN_CharacterDirection, 0, false);
    character.SetInt(XN_CharacterFollowReachDistance, -1, false);
    character.SetInt(XN_CharacterTint, -1, false);
}

bool TCharacter::AddItem(const TBrelloquinObject& item, bool scrollInventory) const
{
    // An empty character or item adds nothing and returns false.
    if (IsEmpty() || item.IsEmpty())
        return false;
    TObjectList items;
    GetLinks(XN_CharacterItems, false, items);
    // Each item is held once; adding one already held returns false and writes nothing.
    if (items.Find(item) != items.end())
        return false;
    items.PushBack(item);
    SetLinks(XN_CharacterItems, items, true);
    // The new item is last, so scrolling by the new count brings it onto the page of the first
    // interface with item slots.
    if (scrollInventory)
        ScrollToLastItem(*this, static_cast<int>(items.Size()));
    return true;
}

void TCharacter::AddItems(const TObjectList& items) const
{
    if (IsEmpty())
        return;
    TObjectList held;
    GetLinks(XN_CharacterItems, false, held);
    // held grows as items are added, so duplicates inside items are skipped too and empty ones are
    // dropped; unlike AddItem nothing scrolls, and the list is written even when nothing was
    // added.
    for (const auto& item : items)
        if (!item->IsEmpty() && held.Find(*item) == held.end())
            held.PushBack(*item);
    SetLinks(XN_CharacterItems, held, true);
}

bool TCharacter::RemoveItem(const TBrelloquinObject& item) const
{
    if (IsEmpty() || item.IsEmpty())
        return false;
    TObjectList items;
    GetLinks(XN_CharacterItems, false, items);
    // Removes only the first match and writes the list only when one was found; otherwise returns
    // false and changes nothing.
    for (auto position = items.begin(); position != items.end(); ++position) {
        if (**position == item) {
            items.Erase(position);
            SetLinks(XN_CharacterItems, items, true);
            return true;
        }
    }
    return false;
}

void TCharacter::ListAll(wxArrayString& lines, const TBrelloquin& game)
{
    TObjectList characters;
    game.GetObjects(eCharacters, characters, false);
    if (characters.Empty()) {
        lines.Add("This Game Has No Characters");
        return;
    }
    lines.Add("All Characters:");
    characters.Sort(CompareObjectsByName);
    for (const auto& character : characters) {
        // An empty or any-link scene is listed with an empty name and id -1.
        const TBrelloquinObject& scene = character->GetLink(XN_CharacterScene);
        const bool hasScene = !scene.IsEmpty() && !scene.IsAny();
        lines.Add(wxString::Format("Character: \"%s\" (Id: %d), Current Scene: \"%s\" (Id: %d)",
                                   character->GetName(), character->GetId().fObjectId,
                                   hasScene ? scene.GetName() : wxString(), hasScene ? scene.GetId().fObjectId : -1));
        // Visibility is printed as a percentage straight from the stored value.
        lines.Add(wxString::Format("Active: %s, Visibility: %d%%",
                                   character->GetBool(XN_CharacterActive) ? "True" : "False",
                                   character->GetInt(XN_CharacterVisibility)));
        // A blank line follows each character's two lines.
        lines.Add(wxString());
    }
}
