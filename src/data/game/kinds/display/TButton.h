// TButton: the kind of the Buttons table: one element of an interface (a command, an item slot
// or another control); its enabling condition, command tests and texts.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TButton : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TButton)
    using TBrelloquinObject::GetName;

    // The values of ButtonType: what the engine makes of the button.
    enum EButtonType
    {
        eButtonPlaceholder = 0, // a slot showing one of a character's items
        eButtonScrollUp = 1,
        eButtonScrollDown = 2,
        eButtonCommand = 3,
        eButtonActionArea = 4,
        eButtonCommandGroup = 5,
        eButtonCommandInGroup = 6,
    };
    // The values of ButtonUse: what a command may be used on.
    enum EButtonUse { eUseOnAll = 0, eUseOnCharacters = 1, eUseOnObjects = 2 };

    // Owns a name text and an active and an inactive Sprites object; an item slot used on objects.
    static void OnCreate(const TBrelloquinObject& button);

    // The button is enabled: its condition (true when there is none) differs from its negate flag.
    bool IsConditionMet() const;
    // The Interfaces object that owns the button; false (interface empty) for a button outside one.
    bool GetInterface(TBrelloquinObject& interface) const;
    // The button is the standard command of the interface that owns it.
    bool IsStandardCommand() const;
    // The button is a command (ButtonType 3 or 6).
    bool IsCommand() const;
    // The command's name and the word joining it with a second object, in the current language.
    wxString& GetName(wxString& name) const;
    wxString& GetConjunction(wxString& conjunction) const;
};
