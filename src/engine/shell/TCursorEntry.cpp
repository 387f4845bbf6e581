// TCursorEntry: one cursor of the game as the cursor manager keeps it.
#include "engine/shell/TCursorEntry.h"

#include "data/files/GameXMLNames.h"
#include "engine/scene/TAnimationService.h"

#include <algorithm>

// The cursor id is the object id of the Cursors object; both links may be empty.
TCursorEntry::TCursorEntry(const TBrelloquinObject& cursor)
    : fActiveAnimation(cursor.GetLink(XN_CursorActiveAnimation))
    , fInactiveAnimation(cursor.GetLink(XN_CursorInactiveAnimation))
    , fCursorId(cursor.GetId().fObjectId)
{
}

TCursorEntry::~TCursorEntry()
{
    // Without an installed animation service nothing is unloaded; empty links are skipped.
    TAnimationService* animations = TAnimationService::Get();
    if (!animations)
        return;
    if (!fActiveAnimation.IsEmpty())
        animations->UnloadAnimation(fActiveAnimation);
    if (!fInactiveAnimation.IsEmpty())
        animations->UnloadAnimation(fInactiveAnimation);
}

bool TCursorEntry::HasCommand(int buttonId) const
{
    // A linear search over the button ids; an id that was added twice is still found.
    return std::find(fCommandIds.begin(), fCommandIds.end(), buttonId) != fCommandIds.end();
}
