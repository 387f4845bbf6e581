// TActionPart: schema, defaults, command groups and descriptions of action parts.
#include "data/game/kinds/story/TActionPart.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

#include <algorithm>
#include <vector>

namespace {

// Field, type, link table, versions from (and to, storage, savegame versions when not the default).
constexpr TFieldRow kActionPartFields[] = {
    {XN_ActionPartCommand, ftInt, kAnyTable, 1},
    {XN_ActionPartLink, ftLink, kAnyTable, 1},
    {XN_ActionPartPath, ftPath, kAnyTable, 1},
    {XN_ActionPartInt, ftInt, kAnyTable, 19},
    {XN_ActionPartAltLink, ftLink, kAnyTable, 23},
    {XN_ActionPartAltInt, ftInt, kAnyTable, 23},
    {XN_ActionPartAltInt2, ftInt, kAnyTable, 99},
    {XN_ActionPartString, ftString, kAnyTable, 100},
};

// The command numbers that open an if block; IsIfCommand searches this array.
constexpr int kIfCommands[] = {69, 79, 84, 92, 95, 103, 123, 140};
// The command numbers whose path is a sound or music file; 24 is eCommandPlaySound.
constexpr int kSoundCommands[] = {24, 59, 72};

// Function-local static shared by the whole process: AddCommandName fills it and GetDescription
// reads it, the index being the command number.
std::vector<wxString>& CommandNames()
{
    static std::vector<wxString> names;
    return names;
}

// A leading space and single quotes, so each operand reads as " 'Door'" after the command name.
wxString QuotedName(const TBrelloquinObject& object)
{
    return " '" + object.GetName() + "'";
}

} // namespace

TTableClass* TActionPart::GetTableClass()
{
    // Function-local static: built on the first call and the same address is returned after.
    static TTableClass tableClass(XN_ActionPart, eActionParts, kStoreGame, -1, -1, -1, -1);
    return &tableClass;
}

void TActionPart::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kActionPartFields);
    // GetDescription is also the table's display-name function, so parts are shown by command and
    // operands.
    tableClass.SetGetDisplayName(&TActionPart::GetDescription);
    tableClass.SetOnCreate(&TActionPart::OnCreate);
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TActionPart::OnCreate(const TBrelloquinObject& part)
{
    // A new part starts with command 0 and all three integer operands at 0.
    part.SetInt(XN_ActionPartCommand, 0, false);
    part.SetInt(XN_ActionPartAltInt, 0, false);
    part.SetInt(XN_ActionPartAltInt2, 0, false);
    part.SetInt(XN_ActionPartInt, 0, false);
}

bool TActionPart::IsIfCommand(int command)
{
    // A linear search over the small fixed array.
    return std::ranges::find(kIfCommands, command) != std::end(kIfCommands);
}

bool TActionPart::IsSoundCommand(int command)
{
    return std::ranges::find(kSoundCommands, command) != std::end(kSoundCommands);
}

void TActionPart::AddCommandName(bool keep, const wxString& name)
{
    // Worked example: AddCommandName(false, "A") then AddCommandName(true, "B") leaves A at index
    // 0 and B at index 1; a second call with false starts the table over.
    if (!keep)
        CommandNames().clear();
    CommandNames().push_back(name);
}

wxString TActionPart::GetDescription(const TBrelloquinObject& part)
{
    const int command = part.GetInt(XN_ActionPartCommand);
    // Worked example: with three names, command 5 reads "Command 5", as does any negative number
    // such as -1 ("Command -1").
    const std::vector<wxString>& names = CommandNames();
    // The player never fills the table, and game data may hold any number.
    wxString text = command >= 0 && static_cast<size_t>(command) < names.size()
                        ? names[command]
                        : wxString::Format("Command %d", command);
    // Operands follow in a fixed order, link, alternative link, file name; e.g. "Open 'Door'
    // 'knock.wav'".
    const TBrelloquinObject& link = part.GetLink(XN_ActionPartLink);
    if (!link.IsEmpty())
        text << QuotedName(link);
    const TBrelloquinObject& altLink = part.GetLink(XN_ActionPartAltLink);
    if (!altLink.IsEmpty())
        text << QuotedName(altLink);
    const wxFileName& path = part.GetPath(XN_ActionPartPath);
    // Only the file name of the path is shown, not its folders.
    if (path.IsOk())
        text << " '" << path.GetFullName() << "'";
    return text;
}

void TActionPart::UpdateName() const
{
    // The name is recomputed from the current command and operands, so it must be called again
    // after they change.
    SetName(GetDescription(*this));
}

wxString TActionPart::DescribeWithLink(const wxString& prefix, const wxString& suffix) const
{
    // With no link the quotes stay empty: prefix " '' " suffix.
    wxString text = prefix + " '";
    const TBrelloquinObject& link = GetLink(XN_ActionPartLink);
    if (!link.IsEmpty())
        text << link.GetName();
    text << "' " << suffix;
    return text;
}

wxString TActionPart::DescribeWithPath(const wxString& prefix) const
{
    // No test for an empty path: the full name of an empty wxFileName is empty, giving prefix "
    // ''".
    return prefix + " '" + GetPath(XN_ActionPartPath).GetFullName() + "'";
}
