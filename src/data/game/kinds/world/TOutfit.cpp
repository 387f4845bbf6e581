// TOutfit: schema of the Outfits table and the animations of a new outfit.
#include "data/game/kinds/world/TOutfit.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The one table class of the Outfits table, shared through GetTableClass and filled by
// RegisterFields.
TTableClass gTableClass(XN_Outfit, eOutfits, kStoreBoth, 23, -1, 100, -1);

constexpr TFieldRow kFields[] = {
    {XN_OutfitWalkAnimations, ftLinkList, eAnimations, 1},
    {XN_OutfitTalkAnimations, ftLinkList, eAnimations, 1},
    {XN_OutfitRandomAnimations, ftLinkList, eAnimations, 1},
    {XN_OutfitCharacterAnimations, ftLinkList, eAnimations, 1},
    {XN_OutfitStandingAnimations, ftLinkList, eAnimations, 38},
    {XN_OutfitCharacterSpeed, ftInt, kAnyTable, 1, -1, kStoreBoth},
};

struct TDirectionAnimation
{
    int direction;
    const char* name;
};

// Four entries, so each call of CreateDirectionAnimations adds four animations in this order:
// front 270, back 90, left 180, right 0.
constexpr TDirectionAnimation kDirections[] = {
    {270, "front"},
    {90, "back"},
    {180, "left"},
    {0, "right"},
};

void CreateDirectionAnimations(const TBrelloquinObject& outfit, int fieldId)
{
    for (const TDirectionAnimation& entry : kDirections) {
        // Each animation is created as an object the outfit owns and is appended to the link list
        // named by fieldId.
        const TBrelloquinObject animation = CreateOwnedObject(outfit, eAnimations, fieldId);
        animation.SetInt(XN_AnimationDirection, entry.direction, true);
        animation.SetName(entry.name);
    }
}

} // namespace

TTableClass* TOutfit::GetTableClass()
{
    return &gTableClass;
}

void TOutfit::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    // An empty after-read hook is installed, so reading an outfit changes no field.
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TOutfit::OnCreate(const TBrelloquinObject& outfit)
{
    // The speed is set first. The walking set and then the standing set follow, eight animations
    // in all.
    outfit.SetInt(XN_OutfitCharacterSpeed, 350, true);
    CreateDirectionAnimations(outfit, XN_OutfitWalkAnimations);
    CreateDirectionAnimations(outfit, XN_OutfitStandingAnimations);
}
