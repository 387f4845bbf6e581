// EventTypes: the execution types of actions and how an event of the command state is matched
// against them: the list of types an event stands for (in the order in which they are tried),
// the list of the reversed search on the item's own actions, and the test of one action.
#pragma once

#include <vector>

class TBrelloquinObject;
struct TEventRecord;
struct TEventResult;

// ActionExecutionType values. Types ending in Im run at once, wherever the character is; the
// others need the character at the object. Both types match on the object's and, in the reversed
// search, on the item's actions; Other types only in the reversed search.
enum EExecutionType : int
{
    eExecutionTypeRightMouseClick = 0,
    eExecutionTypeMouseEntersArea = 1,
    eExecutionTypeMouseLeavesArea = 2,
    eExecutionTypeFixtureDropped = 3,
    eExecutionTypeCalledByOtherAction = 5,
    eExecutionTypeActionCommand = 6,
    eExecutionTypeLeftMouseClickIm = 7,
    eExecutionTypeCharacterAtObject = 8, // the character stands at an object that needs an approach
    eExecutionTypeLeftMouseDblClick = 12,
    eExecutionTypeLeftMouseDblClickIm = 13,
    eExecutionTypeLeftMouseHold = 14,
    eExecutionTypeLeftMouseHoldIm = 15,
    eExecutionTypeRightMouseClickIm = 16,
    eExecutionTypeActionCommandIm = 17,
    eExecutionTypeCommandMouseClickIm = 18,
    eExecutionTypeCombinedCommandMouseClickIm = 19,
    eExecutionTypeFixtureDroppedIm = 20,
    eExecutionTypeActionCommandBoth = 21,
    eExecutionTypeActionCommandImBoth = 22,
    eExecutionTypeActionCommandOther = 23,
    eExecutionTypeActionCommandImOther = 24,
    eExecutionTypeFixtureDroppedBoth = 25,
    eExecutionTypeFixtureDroppedImBoth = 26,
    eExecutionTypeFixtureDroppedOther = 27,
    eExecutionTypeFixtureDroppedImOther = 28,
    eExecutionTypeAreaEnter = 29, // a character walks into an action area
    eExecutionTypeAreaLeave = 30, // a character walks out of it
};

// Entries of the event-type list that stand for an action type with a condition on the item:
// type 6 without and with an item. Entries 18 and 19 likewise stand for type 17.
enum EEventTypeEntry : int
{
    eEntryCommandWithoutItem = 10,
    eEntryCommandWithItem = 11,
    eEntryCommandImWithoutItem = eExecutionTypeCommandMouseClickIm,
    eEntryCommandImWithItem = eExecutionTypeCombinedCommandMouseClickIm,
};

// The entries an event stands for, in the order in which they are tried. near: the object needs
// no approach or the character stands at it; isMenu: the scene shown is a menu scene. Sets the
// result's comment, item-dropped and enter-or-leave flags.
std::vector<int> BuildEventTypes(const TEventRecord& event, bool near, bool isMenu, bool noApproach,
                                 TEventResult& result);
// The entries of the reversed search on the item's actions, made entry by entry from the list.
std::vector<int> ReverseEventTypes(const std::vector<int>& types);
// Whether the action (an Actions object) matches one entry for the event's command and item.
bool ActionMatches(const TBrelloquinObject& action, int entry, const TEventRecord& event);
// Entries that run at once and turn the character towards the object when the game asks so.
bool AlignsCharacter(int entry);
