// EventTypes: the event-type lists of the command events and the matching of actions.
#include "engine/scene/EventTypes.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"
#include "engine/scene/TEventRecord.h"
#include "engine/scene/TEventResult.h"

#include <algorithm>
#include <iterator>

namespace {

// An entry of the list and the two entries of the reversed search it gives, in this order.
struct TReversedEntry
{
    int entry;
    int reversed[2];
};
// Example: FixtureDropped (3) gives FixtureDroppedOther (27) then FixtureDroppedBoth (25).
constexpr TReversedEntry kReversedEntries[] = {
    {eExecutionTypeFixtureDropped, {eExecutionTypeFixtureDroppedOther, eExecutionTypeFixtureDroppedBoth}},
    {eExecutionTypeFixtureDroppedIm, {eExecutionTypeFixtureDroppedImOther, eExecutionTypeFixtureDroppedImBoth}},
    {eEntryCommandWithItem, {eExecutionTypeActionCommandOther, eExecutionTypeActionCommandBoth}},
    {eEntryCommandImWithItem, {eExecutionTypeActionCommandImOther, eExecutionTypeActionCommandImBoth}},
};

// The entries AlignsCharacter accepts.
constexpr int kAligningEntries[] = {eExecutionTypeLeftMouseDblClickIm, eExecutionTypeLeftMouseHoldIm,
                                    eExecutionTypeRightMouseClickIm,   eEntryCommandImWithoutItem,
                                    eEntryCommandImWithItem,           eExecutionTypeFixtureDroppedIm};

// The entries an action's fixture must fit the event's item for, and those its command must match.
constexpr int kFixtureEntries[] = {eExecutionTypeFixtureDropped,        eExecutionTypeFixtureDroppedIm,
                                   eExecutionTypeFixtureDroppedBoth,    eExecutionTypeFixtureDroppedImBoth,
                                   eExecutionTypeFixtureDroppedOther,   eExecutionTypeFixtureDroppedImOther};
constexpr int kCommandEntries[] = {eExecutionTypeActionCommandBoth, eExecutionTypeActionCommandImBoth,
                                   eExecutionTypeActionCommandOther, eExecutionTypeActionCommandImOther};

template <size_t N>
bool Contains(const int (&entries)[N], int entry)
{
    return std::find(std::begin(entries), std::end(entries), entry) != std::end(entries);
}

// The action's command is the event's command, or a group that holds it.
bool CommandMatches(const TBrelloquinObject& actionCommand, const TBrelloquinObject& eventCommand)
{
    // Only an object of the Buttons table can match.
    if (actionCommand.IsEmpty() || actionCommand.GetId().fTableId != eButtons)
        return false;
    // A direct match counts only when the action's button is a command.
    if (TButton(actionCommand).IsCommand() && actionCommand == eventCommand)
        return true;
    if (eventCommand.IsEmpty())
        return false;
    TObjectList group;
    // Otherwise the action's button is taken as a group: its ButtonGroup links are searched for
    // the event's command.
    actionCommand.GetLinks(XN_ButtonGroup, false, group);
    return group.Find(eventCommand) != group.end();
}

} // namespace

std::vector<int> BuildEventTypes(const TEventRecord& event, bool near, bool isMenu, bool noApproach,
                                 TEventResult& result)
{
    std::vector<int> types;
    // Types that need the character at the object are left out in a menu scene.
    const bool nearHere = near && !isMenu;
    switch (event.fKind) {
    case eEventLeftClick:
    case eEventDoubleClick:
    case eEventRelease:
        // Double click and release add their own types first, then all three share
        // LeftMouseClickIm: a near double click tries 12, 13, 7.
        if (event.fKind == eEventDoubleClick) {
            if (nearHere)
                types.push_back(eExecutionTypeLeftMouseDblClick);
            types.push_back(eExecutionTypeLeftMouseDblClickIm);
        }
        if (event.fKind == eEventRelease) {
            if (nearHere)
                types.push_back(eExecutionTypeLeftMouseHold);
            types.push_back(eExecutionTypeLeftMouseHoldIm);
        }
        types.push_back(eExecutionTypeLeftMouseClickIm);
        // In a menu scene a left-click list ends here, without approach, command or item entries.
        if (isMenu)
            break;
        if (near) {
            // A near click may comment on failure; the flag is cleared again at the end for menus
            // and for standard commands without a dropped item.
            result.fCommentOnFailure = true;
            if (!noApproach)
                types.push_back(eExecutionTypeCharacterAtObject);
        }
        // Example: a near left click with no item, noApproach false, outside a menu gives 7, 8,
        // 10, 18.
        if (event.fItem.IsEmpty()) {
            if (near)
                types.push_back(eEntryCommandWithoutItem);
            types.push_back(eEntryCommandImWithoutItem);
        } else if (event.fItemPicked) {
            if (near) {
                types.push_back(eExecutionTypeFixtureDropped);
                types.push_back(eExecutionTypeFixtureDroppedBoth);
            }
            result.fItemDropped = true;
            types.push_back(eExecutionTypeFixtureDroppedIm);
            types.push_back(eExecutionTypeFixtureDroppedImBoth);
        } else {
            if (near) {
                types.push_back(eEntryCommandWithItem);
                types.push_back(eExecutionTypeActionCommandBoth);
            }
            types.push_back(eEntryCommandImWithItem);
            types.push_back(eExecutionTypeActionCommandImBoth);
        }
        break;
    case eEventRightClick:
        // A right click tries the near types first, then RightMouseClickIm.
        if (nearHere) {
            if (!noApproach)
                types.push_back(eExecutionTypeCharacterAtObject);
            types.push_back(eExecutionTypeRightMouseClick);
        }
        types.push_back(eExecutionTypeRightMouseClickIm);
        break;
    case eEventEnter:
        types.push_back(eExecutionTypeMouseEntersArea);
        result.fEnterOrLeave = true;
        break;
    case eEventLeave:
        types.push_back(eExecutionTypeMouseLeavesArea);
        result.fEnterOrLeave = true;
        break;
    default:
        break;
    }
    // Runs after the switch, so it overrides the flag set for a near left click.
    if (isMenu || (TButton(event.fCommand).IsStandardCommand() && !result.fItemDropped))
        result.fCommentOnFailure = false;
    return types;
}

std::vector<int> ReverseEventTypes(const std::vector<int>& types)
{
    std::vector<int> reversed;
    // Output follows the list's order; entries without a mapping add nothing: [3, 25, 20, 26]
    // gives [27, 25, 28, 26].
    for (int entry : types)
        for (const TReversedEntry& r : kReversedEntries)
            if (r.entry == entry)
                reversed.insert(reversed.end(), std::begin(r.reversed), std::end(r.reversed));
    return reversed;
}

bool ActionMatches(const TBrelloquinObject& action, int entry, const TEventRecord& event)
{
    const int type = action.GetInt(XN_ActionExecutionType);
    const TBrelloquinObject& fixture = action.GetLink(XN_ActionFixture);
    // noFixture: the link is empty and not the any marker; fixtureFits: the any marker, or the
    // event's item itself.
    const bool noFixture = fixture.IsEmpty() && !fixture.IsAny();
    const bool fixtureFits = fixture.IsAny() || fixture == event.fItem;
    // The four list entries 10, 11, 18 and 19 stand for action types 6 and 17; 10 and 18 need no
    // fixture, 11 and 19 a fitting one, and all need a matching command.
    switch (entry) {
    case eEntryCommandWithoutItem:
        return type == eExecutionTypeActionCommand && noFixture &&
               CommandMatches(action.GetLink(XN_ActionCommand), event.fCommand);
    case eEntryCommandWithItem:
        return type == eExecutionTypeActionCommand && fixtureFits &&
               CommandMatches(action.GetLink(XN_ActionCommand), event.fCommand);
    case eEntryCommandImWithoutItem:
        return type == eExecutionTypeActionCommandIm && noFixture &&
               CommandMatches(action.GetLink(XN_ActionCommand), event.fCommand);
    case eEntryCommandImWithItem:
        return type == eExecutionTypeActionCommandIm && fixtureFits &&
               CommandMatches(action.GetLink(XN_ActionCommand), event.fCommand);
    default:
        break;
    }
    // Any other entry is itself an action type and must equal it; fixture types then need a
    // fitting fixture, command types also a matching command, the rest match on type alone.
    if (type != entry)
        return false;
    if (Contains(kFixtureEntries, entry))
        return fixtureFits;
    if (Contains(kCommandEntries, entry))
        return fixtureFits && CommandMatches(action.GetLink(XN_ActionCommand), event.fCommand);
    return true;
}

bool AlignsCharacter(int entry)
{
    return Contains(kAligningEntries, entry);
}
