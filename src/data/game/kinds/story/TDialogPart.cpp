// TDialogPart: schema of the DialogParts table, the defaults of new and read dialog parts and the
// outline-numbered label.
#include "data/game/kinds/story/TDialogPart.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/model/TObjectList.h"

#include <unordered_set>

namespace {

TTableClass gTableClass(XN_DialogPart, eDialogParts, kStoreBoth, -1, -1, -1, -1);

// ConditionValue is read only by versions 10 to 100 and ConditionNegate from 100 on; Available is
// kept only in save games.
constexpr TFieldRow kFields[] = {
    {XN_DialogPartCondition, ftLink, kAnyTable, 1},
    {XN_DialogPartConditionValue, ftBool, kAnyTable, 10, 100},
    {XN_DialogPartConditionNegate, ftBool, kAnyTable, 100},
    {XN_DialogPartText, ftLink, kAnyTable, 1},
    {XN_DialogPartAction, ftLink, eActions, 1},
    {XN_DialogPartLinkedAction, ftLink, eActions, 104},
    {XN_DialogPartAnswerText, ftLink, kAnyTable, 23},
    {XN_DialogPartReturn, ftInt, kAnyTable, 23},
    {XN_DialogPartRemove, ftBool, kAnyTable, 23},
    {XN_DialogPartNextDialog, ftLink, eDialogs, 23},
    {XN_DialogPartAltText, ftLink, kAnyTable, 41},
    {XN_DialogPartUseAltText, ftBool, kAnyTable, 41},
    {XN_DialogPartAvailable, ftBool, kAnyTable, -1, -1, kStoreSaveGame, 23, -1},
};

// Texts longer than this are cut to kCutLength characters and an ellipsis.
constexpr size_t kMaxTextLength = 80;
// 77 characters and "..." make 80, as long as the longest uncut text; e.g. a 100-character text
// becomes its first 77 and "...".
constexpr size_t kCutLength = 77;

// True only for non-empty dialogs and dialog parts, the objects whose chain of parents makes up a
// label.
bool IsDialogOrPart(const TBrelloquinObject& object)
{
    const int tableId = object.GetId().fTableId;
    return !object.IsEmpty() && (tableId == eDialogs || tableId == eDialogParts);
}

} // namespace

TTableClass* TDialogPart::GetTableClass()
{
    return &gTableClass;
}

void TDialogPart::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead(OnAfterRead);
}

void TDialogPart::OnCreate(const TBrelloquinObject& dialogPart)
{
    dialogPart.SetInt(XN_DialogPartReturn, 0, true);
    CreateOwnedObject(dialogPart, eTexts, XN_DialogPartText);
    CreateOwnedObject(dialogPart, eTexts, XN_DialogPartAnswerText);
    CreateOwnedObject(dialogPart, eTexts, XN_DialogPartAltText);
}

void TDialogPart::OnAfterRead(const TBrelloquinObject& dialogPart)
{
    // Available is kept only in save games, so a part read from a game document gets it here.
    dialogPart.SetBool(XN_DialogPartAvailable, true, false);
}

wxString TDialogPart::GetDisplayText() const
{
    if (IsEmpty())
        return wxString();
    wxString label;
    // current is the part just below the parent being looked at; it starts as this part.
    TBrelloquinObject current(*this);
    TBrelloquinObject parent;
    GetParent(parent);
    // Parents come from game data; a cycle among them must not hang the walk.
    std::unordered_set<const TBrelloquinObject*> visited{GetTarget()};
    while (IsDialogOrPart(parent) && visited.insert(parent.GetTarget()).second) {
        // A parent part only moves current up; numbers are added when a dialog is reached, from
        // the position of current in that dialog's parts list.
        if (parent.GetId().fTableId == eDialogParts) {
            current = parent;
        } else {
            TObjectList parts;
            parent.GetLinks(XN_DialogDialogParts, true, parts);
            // E.g. the 2nd part of a dialog whose parent is the 1st part of a top dialog gets "2."
            // first and then "1." in front, giving "1.2.".
            for (size_t i = 0; i < parts.Size(); ++i)
                if (*parts.At(i) == current)
                    label = wxString::Format("%d.", static_cast<int>(i) + 1) + label;
        }
        TBrelloquinObject grandParent;
        parent.GetParent(grandParent);
        parent = grandParent;
    }
    // A part with no dialog above it gets just " " before its text.
    label += " ";
    wxString text = GetLinkedText(*this, XN_DialogPartText);
    if (text.length() > kMaxTextLength)
        text = text.Left(kCutLength) + "...";
    return label + text;
}
