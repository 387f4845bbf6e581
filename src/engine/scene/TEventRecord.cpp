// TEventRecord: the translation of click kinds into event kinds.
#include "engine/scene/TEventRecord.h"

#include <iterator>

namespace {

// Indexed by the click kind; kind 2 is no click the engine reports.
constexpr int kEventKindOfClick[] = {eEventLeftClick, eEventRightClick, eEventNone, eEventDoubleClick,
                                     eEventRelease};

} // namespace

int ClickKindToEventKind(int clickKind)
{
    if (clickKind < 0 || clickKind >= static_cast<int>(std::size(kEventKindOfClick)))
        return eEventNone;
    return kEventKindOfClick[clickKind];
}
