// TAction: the object kind of table Actions: an ordered list of action parts owned by a scene,
// object, character, button, area action or the game, with the numbering of its parts' names.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TAction : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TAction)

    static void OnCreate(const TBrelloquinObject& action);

    int GetExecutionType() const;
    const TBrelloquinObject& GetFixture() const;
    const TBrelloquinObject& GetCommand() const;

    // Renames every part, in order, to its label: an optional number "%2d ", two spaces per
    // enclosing if block, then the part's name without an earlier label.
    void UpdateActionPartNames(bool numbered) const;
};
