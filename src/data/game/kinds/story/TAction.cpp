// TAction: schema, defaults and part numbering of actions.
#include "data/game/kinds/story/TAction.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/model/TObjectList.h"

namespace {

// Field, type, link table, versions from (and to, storage, savegame versions when not the default).
constexpr TFieldRow kActionFields[] = {
    {XN_ActionExecutionType, ftInt, kAnyTable, 1},
    {XN_ActionFixture, ftLink, kAnyTable, 1},
    {XN_ActionCommand, ftLink, kAnyTable, 1},
    {XN_ActionActionParts, ftLinkList, eActionParts, 1},
};

// The execution type that OnCreate gives to every new action whose parent is in the Objects table.
constexpr int kExecutionTypeOfObjectActions = 6;

// The name without a leading label of spaces and digits, unless the name is nothing but that.
wxString StripLabel(const wxString& name)
{
    // Worked example: "12 Play" skips three characters and gives "Play"; " 7" is all label and
    // stays as it is; "Go" skips nothing and stays as it is.
    size_t skipped = 0;
    while (skipped < name.length() && (name[skipped] == ' ' || (name[skipped] >= '0' && name[skipped] <= '9')))
        ++skipped;
    if (skipped > 0 && skipped < name.length())
        return name.Mid(skipped);
    return name;
}

} // namespace

TTableClass* TAction::GetTableClass()
{
    // Function-local static: the table class is built on the first call and the same address is
    // returned after.
    static TTableClass tableClass(XN_Action, eActions, kStoreGame, -1, -1, -1, -1);
    return &tableClass;
}

void TAction::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kActionFields);
    tableClass.SetOnCreate(&TAction::OnCreate);
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TAction::OnCreate(const TBrelloquinObject& action)
{
    // The parent decides both defaults: an action under a character, or in the game's
    // RightClickAction or StartAction field, is named "Action"; an action under an object gets
    // execution type 6.
    TBrelloquinObject parent;
    action.GetParent(parent);
    const bool parentIsCharacter = !parent.IsEmpty() && parent.GetId().fTableId == eCharacters;
    const int parentField = action.GetParentFieldId();
    if (parentIsCharacter || parentField == XN_GameRightClickAction || parentField == XN_GameStartAction)
        action.SetName("Action");
    if (!parent.IsEmpty() && parent.GetId().fTableId == eObjects)
        action.SetInt(XN_ActionExecutionType, kExecutionTypeOfObjectActions, false);
}

int TAction::GetExecutionType() const
{
    return GetInt(XN_ActionExecutionType);
}

const TBrelloquinObject& TAction::GetFixture() const
{
    return GetLink(XN_ActionFixture);
}

const TBrelloquinObject& TAction::GetCommand() const
{
    return GetLink(XN_ActionCommand);
}

void TAction::UpdateActionPartNames(bool numbered) const
{
    TObjectList parts;
    // Parts are labelled in GetSortedLinks order, which sets both the counter and the nesting.
    GetSortedLinks(XN_ActionActionParts, parts);
    int counter = 1;
    int depth = 0;
    for (const auto& part : parts) {
        wxString label;
        // "%2d " pads to two places: 1 becomes " 1 " and 12 becomes "12 ", so names line up up to
        // 99 parts.
        if (numbered)
            label << wxString::Format("%2d ", counter);
        const int command = part->GetInt(XN_ActionPartCommand);
        // Indentation uses the depth before this part changes it; an else sits one level out, so
        // If, body, Else, body get 0, 2, 0 and 2 spaces.
        if (depth > 0) {
            const int steps = command == TActionPart::eCommandElse ? depth - 1 : depth;
            label.append(2 * steps, ' ');
        }
        // Dropping the old label first lets the method run again without stacking numbers, and a
        // call with numbered false removes them.
        label << StripLabel(part->GetName());
        part->SetName(label);
        if (TActionPart::IsIfCommand(command))
            ++depth;
        else if (command == TActionPart::eCommandEndIf)
            --depth;
        ++counter;
    }
}
