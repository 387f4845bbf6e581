// TActionPart: the object kind of table ActionParts: one numbered command of an action with its
// operands, the tests for command groups, and the descriptions that name a part after its
// command (from the process-wide command-name table) and its operands.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TActionPart : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TActionPart)

    static void OnCreate(const TBrelloquinObject& part);

    // Commands (ActionPartCommand) that code outside the command table names.
    enum ECommand
    {
        eCommandElse = 5,
        eCommandEndIf = 6,
        eCommandShowDialog = 13,
        eCommandEndDialog = 14,
        eCommandAnimation = 19,
        eCommandShowCharacterText = 23,
        eCommandPlaySound = 24,
        eCommandShowTextAtPoint = 71,
        eCommandSkipText = 107,
        eCommandCutscene = 144,
        eCommandStartOrStopAction = 148,
    };

    // The commands that open an if block.
    static bool IsIfCommand(int command);
    // The commands whose path names a sound or music file.
    static bool IsSoundCommand(int command);

    // Appends a name to the command-name table (its index is the command it names); the table is
    // emptied first unless keep is set.
    static void AddCommandName(bool keep, const wxString& name);

    // The display name of a part: its command's name, then the names of its links and the file
    // name of its path, each in quotes. A command without a name reads "Command <number>".
    static wxString GetDescription(const TBrelloquinObject& part);

    // Makes the description the part's object name.
    void UpdateName() const;
    // prefix " '" link target's name "' " suffix.
    wxString DescribeWithLink(const wxString& prefix, const wxString& suffix) const;
    // prefix " '" file name of the path "'".
    wxString DescribeWithPath(const wxString& prefix) const;
};
