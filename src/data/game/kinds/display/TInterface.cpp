// TInterface: schema of the Interfaces table, the defaults of new and read interfaces, the
// sprite size and the command cycling.
#include "data/game/kinds/display/TInterface.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"

#include <algorithm>
#include <iterator>

namespace {

// Interfaces are kept both with game data and in savegames (kStoreBoth), so the table class
// carries a savegame version (100) as well as a game version (1).
TTableClass gTableClass(XN_Interface, eInterfaces, kStoreBoth, 1, -1, 100, -1);

// Rows with kStoreSaveGame hold play state such as items, scroll position, visibility fading and
// active command; Active runs from 99 to 114 and InterfaceClass starts at 114.
constexpr TFieldRow kFields[] = {
    {XN_InterfaceScrollStepSize, ftInt, kAnyTable, -1, -1, kStoreBoth, 100, -1},
    {XN_InterfaceSprite, ftSprite, kAnyTable, 18},
    {XN_InterfaceButtons, ftLinkList, eButtons, 1},
    {XN_InterfaceStandardCommand, ftLink, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_InterfaceOffset, ftPoint, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_InterfaceDisplacement, ftInt, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_InterfaceActionTextFont, ftLink, eFonts, 23},
    {XN_InterfaceActionTextRect, ftRect, kAnyTable, 23},
    {XN_InterfaceTextOnScreen, ftBool, kAnyTable, 40, 99},
    {XN_InterfaceSize, ftInt, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_InterfaceBorder, ftPointList, kAnyTable, 23},
    {XN_InterfaceLeaveAction, ftLink, kAnyTable, 40},
    {XN_InterfaceConditions, ftLinkList, eConditions, 41},
    {XN_InterfaceValues, ftLinkList, eValues, 41},
    {XN_InterfaceItems, ftLinkList, kAnyTable, -1, -1, kStoreSaveGame, 100, 114},
    {XN_InterfaceItemsScrollPosition, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_InterfaceActive, ftBool, kAnyTable, 99, 114, kStoreBoth, 100, 114},
    {XN_InterfaceVisible, ftBool, kAnyTable, 100, -1, kStoreBoth, 100, -1},
    {XN_InterfaceVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_InterfaceDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_InterfaceTimeToDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_InterfaceActiveCommand, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_InterfaceDrawActionText, ftBool, kAnyTable, 99},
    {XN_InterfaceInterfaceClass, ftLink, eInterfaceClasses, 114},
};

} // namespace

TTableClass* TInterface::GetTableClass()
{
    return &gTableClass;
}

void TInterface::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead(OnAfterRead);
}

void TInterface::OnCreate(const TBrelloquinObject& interface)
{
    // Displacement, scroll step and visibility are set before the database lookup, so they hold
    // even when no database is found.
    interface.SetInt(XN_InterfaceDisplacement, 1, true);
    interface.SetInt(XN_InterfaceScrollStepSize, 1, true);
    interface.SetBool(XN_InterfaceVisible, true, false);
    // Without a database the interface gets no interface class.
    TBrelloquin* database = interface.GetDatabase();
    if (!database)
        return;
    TBrelloquinObject game;
    database->GetGameObject(game);
    TObjectList classes;
    // Takes the first entry of the game's InterfaceClasses list; when GetLinks reports none, the
    // class link stays unset.
    if (game.GetLinks(XN_GameInterfaceClasses, true, classes))
        interface.SetLink(XN_InterfaceInterfaceClass, *classes.Front(), false);
}

void TInterface::OnAfterRead(const TBrelloquinObject& interface)
{
    // After reading, the fade state is reset: current and target visibility 100, no fade time, and
    // the item list scrolled to 0.
    interface.SetInt(XN_InterfaceVisibility, 100, false);
    interface.SetInt(XN_InterfaceDestVisibility, 100, false);
    interface.SetInt(XN_InterfaceTimeToDestVisibility, 0, false);
    interface.SetInt(XN_InterfaceItemsScrollPosition, 0, false);
}

int TInterface::GetSpriteWidth() const
{
    // The size of the cutting rectangle, not of the whole picture; a sprite with no cut gives
    // whatever GetCutWidth returns for it.
    return GetSprite(XN_InterfaceSprite).GetCutWidth();
}

int TInterface::GetSpriteHeight() const
{
    return GetSprite(XN_InterfaceSprite).GetCutHeight();
}

void TInterface::SelectNextCommand() const
{
    // An empty interface or one with no active command has nothing to cycle from.
    if (IsEmpty())
        return;
    const TBrelloquinObject& current = GetLink(XN_InterfaceActiveCommand);
    if (current.IsEmpty())
        return;
    TObjectList sorted;
    // The buttons as GetLinks returns them with true; this order is the cycling order.
    GetLinks(XN_InterfaceButtons, true, sorted);
    const TObjectList& buttons = sorted;
    // If the active command is not among the interface's own buttons, nothing changes.
    const auto position = buttons.Find(current);
    if (position == buttons.end())
        return;
    // A candidate must be a command (type 3 or 6) and enabled; placeholders, scroll buttons,
    // groups and disabled commands are passed over.
    const auto usable = [](const auto& button) {
        const TButton candidate(*button);
        return candidate.IsCommand() && candidate.IsConditionMet();
    };
    // Worked example: buttons A (command), B (placeholder), C (command, condition unmet), D
    // (command); with A active the search after A finds D; with D active it finds nothing after D
    // and wraps to A.
    auto next = std::find_if(std::next(position), buttons.end(), usable);
    if (next == buttons.end())
        next = std::find_if(buttons.begin(), position, usable);
    if (next != position)
        SetLink(XN_InterfaceActiveCommand, **next, true);
}
