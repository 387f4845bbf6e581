// TRuntimeCharacter: comments said for commands without an action, the character's interfaces and
// the active command that follows them, and the items it holds.
#include "engine/character/TRuntimeCharacter.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/world/TCharacter.h"
#include "data/model/TObjectList.h"
#include "engine/character/TCharacterInterfaceService.h"
#include "engine/character/TCharacterTextService.h"
#include "engine/scene/TEventRecord.h"
#include "engine/scene/TSceneHost.h"
#include "platform/TRandom.h"

#include <algorithm>

void TRuntimeCharacter::SetCommentSet(const TBrelloquinObject& commentSet)
{
    fComments.clear();
    // The first record, with an empty command, is the fallback that SayComment uses when no
    // command matches.
    fComments.push_back({});
    TObjectList entries;
    commentSet.GetLinks(XN_CommentSetEntries, false, entries);
    for (const auto& entry : entries) {
        const TBrelloquinObject& command = entry->GetLink(XN_CommentSetEntryCommand);
        const TBrelloquinObject& text = entry->GetLink(XN_CommentSetEntryText);
        // Entries are grouped by command, and texts keep link order. A repeated command adds its
        // text to the existing record.
        const auto record = std::find_if(fComments.begin(), fComments.end(),
                                         [&](const TCommentRecord& r) { return r.command == command; });
        if (record != fComments.end())
            record->texts.push_back(text);
        else
            fComments.push_back({command, {text}});
    }
}

void TRuntimeCharacter::SayComment(const TBrelloquinObject& command)
{
    if (fComments.empty())
        return;
    // A record matches its own command, or, when its command is a command-group or in-group
    // button, any command linked in that button's group.
    const auto matches = [&](const TCommentRecord& record) {
        if (record.command == command)
            return true;
        const int type = record.command.GetInt(XN_ButtonType);
        if (record.command.IsEmpty() || (type != TButton::eButtonCommandGroup && type != TButton::eButtonCommandInGroup))
            return false;
        TObjectList group;
        record.command.GetSortedLinks(XN_ButtonGroup, group);
        return std::any_of(group.begin(), group.end(), [&](const auto& member) { return *member == command; });
    };
    auto record = std::find_if(fComments.begin(), fComments.end(), matches);
    // Without a match, the fallback first record is used.
    if (record == fComments.end())
        record = fComments.begin();
    // A record without texts says nothing.
    if (record->texts.empty())
        return;
    const TBrelloquinObject& text = record->texts[static_cast<size_t>(TRandom::Next()) % record->texts.size()];
    TCharacterTextService* texts = TCharacterTextService::Get();
    if (!texts)
        return;
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    // The text alignment is taken from the game object on each call.
    texts->ShowText(text, *this, game.GetInt(XN_GameTextAlignment));
}

// A linear search over all interfaces of the service for the one whose object equals the given
// one; an empty object or a missing service gives null.
TRuntimeInterface* TRuntimeCharacter::FindRuntimeInterface(const TBrelloquinObject& object)
{
    TCharacterInterfaceService* service = TCharacterInterfaceService::Get();
    if (!service || object.IsEmpty())
        return nullptr;
    std::vector<TRuntimeInterface*> all;
    service->GetAllInterfaces(all);
    for (TRuntimeInterface* runtime : all)
        if (runtime && service->GetInterfaceObject(*runtime) == object)
            return runtime;
    return nullptr;
}

// Interface objects without a runtime interface are skipped, so the result can be shorter than
// fInterfaceObjects.
void TRuntimeCharacter::GetInterfaces(std::vector<TRuntimeInterface*>& interfaces)
{
    interfaces.clear();
    for (const TBrelloquinObject& object : fInterfaceObjects)
        if (TRuntimeInterface* runtime = FindRuntimeInterface(object))
            interfaces.push_back(runtime);
}

void TRuntimeCharacter::UpdateInterfaces()
{
    TObjectList wanted;
    GetSortedLinks(XN_CharacterInterfaces, wanted);
    // Buttons are deactivated only for interfaces that drop out of the linked list, before the
    // list is replaced.
    if (TCharacterInterfaceService* service = TCharacterInterfaceService::Get())
        for (const TBrelloquinObject& object : fInterfaceObjects) {
            const bool kept =
                std::any_of(wanted.begin(), wanted.end(), [&](const auto& other) { return *other == object; });
            if (!kept)
                if (TRuntimeInterface* runtime = FindRuntimeInterface(object))
                    service->DeactivateButtons(*runtime);
        }
    // Only linked interfaces that have a runtime interface are kept; without the service, the list
    // ends up empty.
    fInterfaceObjects.clear();
    for (const auto& object : wanted)
        if (FindRuntimeInterface(*object))
            fInterfaceObjects.emplace_back(*object);
}

void TRuntimeCharacter::InterfacesChanged()
{
    UpdateInterfaces();
    TCharacterInterfaceService* service = TCharacterInterfaceService::Get();
    if (service)
        service->RebuildActiveInterfaces();
    const TBrelloquinObject& active = GetLink(XN_CharacterActiveCommand);
    TBrelloquinObject owner;
    active.GetParent(owner);
    // The active command is kept while its parent is one of the character's interfaces. Otherwise
    // the first interface in list order with an active command supplies it, and with none the old
    // link stays.
    const bool ownedByList = !active.IsEmpty() && std::find(fInterfaceObjects.begin(), fInterfaceObjects.end(),
                                                            owner) != fInterfaceObjects.end();
    if (!ownedByList)
        for (const TBrelloquinObject& object : fInterfaceObjects) {
            const TBrelloquinObject& command = object.GetLink(XN_InterfaceActiveCommand);
            if (!command.IsEmpty()) {
                SetLink(XN_CharacterActiveCommand, TBrelloquinObject(command), true);
                break;
            }
        }
    // Layout runs last, after the interface list and the active command are settled.
    if (service)
        service->LayoutInterfaces();
}

void TRuntimeCharacter::ItemsChanged(bool sortByOrder)
{
    TCharacterInterfaceService* service = TCharacterInterfaceService::Get();
    if (!service)
        return;
    TObjectList items;
    // Every interface of the character gets the same item list.
    GetLinks(XN_CharacterItems, sortByOrder, items);
    std::vector<TRuntimeInterface*> interfaces;
    GetInterfaces(interfaces);
    for (TRuntimeInterface* runtime : interfaces)
        service->UpdateItems(*runtime, items);
}

bool TRuntimeCharacter::ReceiveItem(TEventRecord& event)
{
    // A character giving an item to itself is refused.
    if (event.fCharacter == this)
        return false;
    if (event.fItem.IsEmpty() || IsEmpty())
        return false;
    // The item is taken by value before any removal changes the links.
    const TBrelloquinObject item = event.fItem;
    // The item changes hands: the giver does not keep a copy.
    if (event.fCharacter && !event.fCharacter->IsEmpty())
        TCharacter(*event.fCharacter).RemoveItem(item);
    const TCharacter self(*this);
    // Removing first keeps the item from being listed twice when the receiver already holds it.
    self.RemoveItem(item);
    self.AddItem(item, false);
    return true;
}

void TRuntimeCharacter::MoveAllItemsTo(const TBrelloquinObject& character)
{
    // Onto itself nothing moves; emptying the list would lose every item.
    if (character.IsEmpty() || character == *this)
        return;
    TObjectList items;
    GetSortedLinks(XN_CharacterItems, items);
    TCharacter(character).AddItems(items);
    // The list is cleared only after the target has received the items.
    SetLinks(XN_CharacterItems, TObjectList(), true);
}
