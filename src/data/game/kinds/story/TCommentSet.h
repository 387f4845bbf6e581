// TCommentSet: the kind of the CommentSets table: a set of comments, each entry pairing a command
// with the text said for it.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TCommentSet : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TCommentSet)
};
