// Tests of the animation kind: mirroring its frames, and moving a Sprites object's picture.
#include "data/game/kinds/KindsTestDatabase.h"

#include <gtest/gtest.h>

using namespace kindsdb;

namespace {

// A frame cut from walk.png at 3,4, the given width wide and 20 high, placed at (x, y).
TSprite Frame(int x, int y, int width, short scale = 100)
{
    TSprite sprite(wxFileName("walk.png"));
    sprite.SetCutting(wxRect(3, 4, width, 20));
    sprite.SetPosition(wxPoint(x, y), scale);
    return sprite;
}

} // namespace

TEST(TAnimation, MirroringFlipsFramesAndCenterWithinTheFramesWidth)
{
    struct MirrorCase
    {
        const char* name;
        std::vector<TSprite> frames;
        wxPoint center;
        std::vector<int> mirroredX;
        wxPoint mirroredCenter;
    };
    // The expected numbers fit W - (x + width) for frames and W - x for the center, where W is the
    // largest right edge but at least 0. Two frames give W = 100, so 10 + 50 moves to 40 and
    // center 30 moves to 70. One frame at 20, 30 wide, gives W = 50. The frame at -50, 20 wide,
    // ends at -30, so W = 0, x becomes 30 and center 10 becomes -10. Y never changes.
    const MirrorCase kCases[] = {
        {"two frames", {Frame(0, 5, 100), Frame(10, 6, 50)}, {30, 40}, {0, 40}, {70, 40}},
        {"one frame", {Frame(20, 0, 30)}, {0, 0}, {0}, {50, 0}},
        {"left of zero", {Frame(-50, 0, 20)}, {10, 10}, {30}, {-10, 10}},
    };
    TKindsDatabase db;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const TAnimation animation(db.New(eAnimations));
        animation.SetSprites(XN_AnimationSprites, c.frames, false);
        animation.SetPoint(XN_AnimationCenter, c.center, false);
        animation.SetMirrored(true);
        TSpriteList frames;
        animation.GetSprites(XN_AnimationSprites, frames);
        ASSERT_EQ(c.frames.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(frames[i].IsMirrored());
            EXPECT_EQ(c.mirroredX[i], frames[i].GetPosition().x);
            EXPECT_EQ(c.frames[i].GetPosition().y, frames[i].GetPosition().y);
        }
        EXPECT_EQ(c.mirroredCenter, animation.GetPoint(XN_AnimationCenter));
    }
}

TEST(TAnimation, UnmirroringOnlyClearsTheFlags)
{
    TKindsDatabase db;
    const TAnimation animation(db.New(eAnimations));
    animation.SetSprites(XN_AnimationSprites, {Frame(0, 0, 100), Frame(10, 0, 50, 50)}, false);
    animation.SetPoint(XN_AnimationCenter, wxPoint(30, 40), false);
    animation.SetMirrored(true);
    // After mirroring, the half-scaled frame sits at 40 = 100 - (10 + 50), so the unscaled cutting
    // width counts. Turning mirroring off does not move frames or center back.
    animation.SetMirrored(false);
    TSpriteList frames;
    animation.GetSprites(XN_AnimationSprites, frames);
    ASSERT_EQ(2u, frames.size());
    EXPECT_FALSE(frames[0].IsMirrored());
    EXPECT_FALSE(frames[1].IsMirrored());
    EXPECT_EQ(40, frames[1].GetPosition().x);
    EXPECT_EQ(50, frames[1].GetScale());
    EXPECT_EQ(wxPoint(70, 40), animation.GetPoint(XN_AnimationCenter));
}

TEST(TAnimation, MirroringWithoutFramesKeepsTheCenter)
{
    TKindsDatabase db;
    const TAnimation animation(db.New(eAnimations));
    animation.SetPoint(XN_AnimationCenter, wxPoint(30, 40), false);
    animation.SetMirrored(true);
    EXPECT_EQ(0, animation.GetListLength(XN_AnimationSprites));
    EXPECT_EQ(wxPoint(30, 40), animation.GetPoint(XN_AnimationCenter));
    // An empty TAnimation handle gets the call too; the test only needs it to return.
    TAnimation().SetMirrored(true);
}

TEST(TSpriteObject, SetPositionKeepsTheRestOfTheSprite)
{
    TKindsDatabase db;
    const TSpriteObject object(db.New(eSprites));
    TSprite sprite = Frame(1, 2, 30, 75);
    sprite.SetColorKey(0x00FF00);
    sprite.SetPause(40);
    object.SetSprite(XN_SpriteSprite, sprite, false);
    // Only the position may change. Scale, path, cutting, color key and pause set beforehand must
    // survive.
    object.SetPosition(wxPoint(300, 200));
    const TSprite& moved = object.GetSprite(XN_SpriteSprite);
    EXPECT_EQ(wxPoint(300, 200), moved.GetPosition());
    EXPECT_EQ(75, moved.GetScale());
    EXPECT_EQ(sprite.GetPath(), moved.GetPath());
    EXPECT_EQ(sprite.GetCutting(), moved.GetCutting());
    EXPECT_EQ(0x00FF00, moved.GetTransparencyColor());
    EXPECT_EQ(40, moved.GetPause());
}
