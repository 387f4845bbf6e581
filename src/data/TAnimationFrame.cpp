// TAnimationFrame: schema of the AnimationFrames table and the defaults of a new frame.
#include "data/TAnimationFrame.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

// Built while this file's statics are initialized, unlike the savegame tables, whose table classes
// are built on first use.
TTableClass gTableClass(XN_AnimationFrame, eAnimationFrames, kStoreGame, 54, -1, -1, -1);

// Each row gives 1 in its fourth place, where the table class takes 54; the action is the only
// link, into any table.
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
    // A new frame starts at volume 100 and balance 0, while index, sound and action stay unset;
    // both calls pass true as the last argument, where running-action defaults pass false.
    frame.SetInt(XN_AnimationFrameSoundVolume, 100, true);
    frame.SetInt(XN_AnimationFrameSoundBalance, 0, true);
}
