// TCondition: the object kind of table Conditions: a stored truth value, or two other conditions
// (each optionally negated) joined by and/or with an optional negated result. Evaluation detects
// cycles and limits nesting so game data cannot make it loop or overflow the stack.
#pragma once

#include "data/ObjectKind.h"

#include <wx/arrstr.h>

class TBrelloquin;
class TObjectList;

class TCondition : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TCondition)

    // Conditions nested deeper than this evaluate as false with a warning.
    static constexpr int kMaxDepth = 256;

    static void OnCreate(const TBrelloquinObject& condition);

    // The condition's truth; an empty condition is true.
    bool Evaluate() const;
    // The recursive step; stack holds the conditions being evaluated, outermost first.
    bool EvaluateWithStack(TObjectList& stack) const;
    // Changes a variable condition; true when the stored value changed (observers are told).
    bool SetValue(bool value) const;

    // Appends the console listing of all conditions of the game.
    static void ListAll(wxArrayString& lines, const TBrelloquin& game);
};
