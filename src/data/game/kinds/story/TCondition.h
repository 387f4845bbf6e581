// TCondition: the object kind of table Conditions: a stored truth value, or two other conditions
// (each optionally negated) joined by and/or with an optional negated result. Evaluation detects
// cycles and limits nesting and work, so game data cannot make it loop, hang or overflow the stack.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

#include <wx/arrstr.h>

class TBrelloquin;
class TObjectList;

class TCondition : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TCondition)

    // Conditions nested deeper than this evaluate as false with a warning.
    static constexpr int kMaxDepth = 256;
    // One evaluation works out each condition once and remembers the result, except for the
    // conditions that meet a cycle (their value depends on where the cycle was entered): those are
    // worked out again where they are used. An evaluation that does so more often than this is
    // false with a warning.
    static constexpr int kMaxRepeats = 10000;

    static void OnCreate(const TBrelloquinObject& condition);

    // The condition's truth; an empty condition is true.
    bool Evaluate() const;
    // The condition's truth with the conditions being evaluated around it on the stack, outermost
    // first.
    bool EvaluateWithStack(TObjectList& stack) const;
    // Changes a variable condition; true when the stored value changed (observers are told).
    bool SetValue(bool value) const;

    // Appends the console listing of all conditions of the game.
    static void ListAll(wxArrayString& lines, const TBrelloquin& game);

private:
    struct TEvaluation;
    // The recursive step; contextual tells whether the result depends on the stack (it met a
    // cycle, the depth limit or the end of the repeats) and so may not be remembered.
    bool EvaluateStep(TObjectList& stack, TEvaluation& evaluation, bool& contextual) const;
};
