// TAnimationFrame: schema of the AnimationFrames table and the defaults of a new frame.
#include "data/game/kinds/display/TAnimationFrame.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The single table class of the AnimationFrames table, kept with game data; its first argument
// after the storage is 54, the version from which Animations registers PropertyFrames.
TTableClass gTableClass(XN_AnimationFrame, eAnimationFrames, kStoreGame, 54, -1, -1, -1);

// All five fields exist from version 1 onward.
constexpr TFieldRow kFields[] = {
    {XN_AnimationFrameIndex, ftInt, kAnyTable, 1},
    {XN_AnimationFrameSound, ftPath, kAnyTable, 1},
    {XN_AnimationFrameSoundVolume, ftInt, kAnyTable, 1},
    {XN_AnimationFrameSoundBalance, ftInt, kAnyTable, 1},
    {XN_AnimationFrameAction, ftLink, kAnyTable, 1},
};

} // namespace

TTableClass* TAnimationFrame::GetTableClass()
{
    return &gTableClass;
}

void TAnimationFrame::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TAnimationFrame::OnCreate(const TBrelloquinObject& frame)
{
    // A new frame plays its sound at volume 100 with balance 0; the other fields keep whatever the
    // table gives them.
    frame.SetInt(XN_AnimationFrameSoundVolume, 100, true);
    frame.SetInt(XN_AnimationFrameSoundBalance, 0, true);
}
