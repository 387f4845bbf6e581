// TButton: schema of the Buttons table, the defaults of a new button, its command tests and texts.
#include "data/game/kinds/display/TButton.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/game/kinds/story/TCondition.h"

namespace {

// The single table class of the Buttons table, kept with game data.
TTableClass gTableClass(XN_Button, eButtons, kStoreGame, -1, -1, -1, -1);

// ButtonAction and UseOnOwnCharacter end at version 100, where CommandType and
// UseOnCurrentCharacter start; Actions may only link into Actions, Animations into Animations and
// Group into Buttons.
constexpr TFieldRow kFields[] = {
    {XN_ButtonAction, ftInt, kAnyTable, -1, 100},
    {XN_ButtonActiveSprite, ftLink, kAnyTable, 25},
    {XN_ButtonInactiveSprite, ftLink, kAnyTable, 25},
    {XN_ButtonCursor, ftLink, kAnyTable, 15},
    {XN_ButtonName, ftLink, kAnyTable, 23},
    {XN_ButtonConjunction, ftLink, kAnyTable, 23},
    {XN_ButtonType, ftInt, kAnyTable, 23},
    {XN_ButtonCommandType, ftInt, kAnyTable, 100},
    {XN_ButtonUse, ftInt, kAnyTable, 24},
    {XN_ButtonUseOnOwnCharacter, ftBool, kAnyTable, 40, 100},
    {XN_ButtonUseOnCurrentCharacter, ftBool, kAnyTable, 100},
    {XN_ButtonPolygon, ftPointList, kAnyTable, 41},
    {XN_ButtonActions, ftLinkList, eActions, 41},
    {XN_ButtonCondition, ftLink, kAnyTable, 43},
    {XN_ButtonConditionNegate, ftBool, kAnyTable, 43},
    {XN_ButtonAnimation, ftLink, kAnyTable, 43},
    {XN_ButtonAnimations, ftLinkList, eAnimations, 43},
    {XN_ButtonDraggable, ftBool, kAnyTable, 53},
    {XN_ButtonGroup, ftLinkList, eButtons, 60},
};

} // namespace

TTableClass* TButton::GetTableClass()
{
    return &gTableClass;
}

void TButton::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TButton::OnCreate(const TBrelloquinObject& button)
{
    // The owned Texts object and the two owned Sprites objects are made before the plain defaults,
    // one for each of the three link fields named.
    CreateOwnedObject(button, eTexts, XN_ButtonName);
    CreateOwnedObject(button, eSprites, XN_ButtonActiveSprite);
    CreateOwnedObject(button, eSprites, XN_ButtonInactiveSprite);
    // A new button is a placeholder slot used on objects (2), with command type 0 and not
    // draggable.
    button.SetInt(XN_ButtonType, eButtonPlaceholder, true);
    button.SetInt(XN_ButtonCommandType, 0, true);
    button.SetInt(XN_ButtonUse, eUseOnObjects, true);
    button.SetBool(XN_ButtonDraggable, false, true);
}

bool TButton::IsConditionMet() const
{
    // Worked example: a condition that evaluates false with the negate flag set gives false !=
    // true, so the button counts as enabled.
    return TCondition(GetLink(XN_ButtonCondition)).Evaluate() != GetBool(XN_ButtonConditionNegate);
}

bool TButton::GetInterface(TBrelloquinObject& interface) const
{
    // The out parameter is cleared first so that every false return leaves it empty.
    interface.Attach(nullptr);
    if (IsEmpty())
        return false;
    // Only a parent in the Interfaces table counts; a parent from any other table is dropped again
    // below.
    GetParent(interface);
    if (!interface.IsEmpty() && interface.GetId().fTableId == eInterfaces)
        return true;
    interface.Attach(nullptr);
    return false;
}

bool TButton::IsStandardCommand() const
{
    TBrelloquinObject interface;
    // Without an owning interface the && stops before any link is read; otherwise the interface's
    // StandardCommand link is compared with this button.
    return GetInterface(interface) && interface.GetLink(XN_InterfaceStandardCommand) == *this;
}

bool TButton::IsCommand() const
{
    // A command group (5) is not itself a command; only single commands (3) and commands inside a
    // group (6) are.
    const int type = GetInt(XN_ButtonType);
    return type == eButtonCommand || type == eButtonCommandInGroup;
}

wxString& TButton::GetName(wxString& name) const
{
    // Assigns into the caller's string and also returns it, so the call can be used inline.
    name = GetLinkedText(*this, XN_ButtonName);
    return name;
}

wxString& TButton::GetConjunction(wxString& conjunction) const
{
    conjunction = GetLinkedText(*this, XN_ButtonConjunction);
    return conjunction;
}
