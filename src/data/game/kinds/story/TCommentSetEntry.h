// TCommentSetEntry: the kind of the CommentSetEntries table: one comment of a comment set, the
// text said for a command.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TCommentSetEntry : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TCommentSetEntry)

    // Owns a new text.
    static void OnCreate(const TBrelloquinObject& entry);
};
