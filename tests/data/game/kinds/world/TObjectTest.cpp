// Tests of the scene-object kind: the drawing-order line from its picture and ordering by it.
#include "data/game/kinds/KindsTestDatabase.h"

#include "data/model/TObjectList.h"

#include <gtest/gtest.h>

using namespace kindsdb;

namespace {

// The picture is cut to cutHeight rows starting at row cutY and placed at y; the x values take no
// part in the center cases.
TSprite MakeSprite(int y, int cutY, int cutHeight)
{
    TSprite sprite(wxFileName("a.png"));
    sprite.SetCutting(wxRect(0, cutY, 10, cutHeight));
    sprite.SetPosition(wxPoint(5, y));
    return sprite;
}

void AddAnimation(TKindsDatabase& db, const TBrelloquinObject& object, const TSpriteList& frames)
{
    db.NewChild(object, eAnimations, XN_ObjectAnimations).SetSprites(XN_AnimationSprites, frames, false);
}

} // namespace

TEST(TObject, CenterIsTheBottomLineOfThePicture)
{
    struct CenterCase { int y; int cutY; int cutHeight; int center; };
    // The expected center is y + cutY + cutHeight - 1: 100 + 20 + 50 - 1 = 169. With zero height
    // it gives 0 + 0 + 0 - 1 = -1. The last case would be 2147485009 and is held at INT_MAX.
    const CenterCase kCases[] = {
        {100, 0, 50, 149},
        {100, 20, 50, 169},
        {-10, 0, 1, -10},
        {0, 0, 0, -1},
        {2147483000, 2000, 10, 2147483647}, // game data beyond the int range stops at its edge
    };
    TKindsDatabase db;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.center);
        const TObject object(db.New(eObjects));
        object.GetLink(XN_ObjectSprite).SetSprite(XN_SpriteSprite, MakeSprite(c.y, c.cutY, c.cutHeight), false);
        object.UpdateCenter();
        EXPECT_EQ(c.center, object.GetInt(XN_ObjectCenter));
    }
}

TEST(TObject, WithoutSpriteTheLastAnimationWithFramesDecides)
{
    TKindsDatabase db;
    const TObject object(db.New(eObjects));
    object.ClearLink(XN_ObjectSprite, false);
    object.SetInt(XN_ObjectCenter, 7, false);
    object.UpdateCenter();
    // With neither a sprite nor an animation, UpdateCenter keeps the stored value.
    EXPECT_EQ(7, object.GetInt(XN_ObjectCenter)) << "no animation leaves the value";

    AddAnimation(db, object, {MakeSprite(10, 0, 10), MakeSprite(500, 0, 10)});
    AddAnimation(db, object, {MakeSprite(30, 0, 10)});
    AddAnimation(db, object, {});
    object.UpdateCenter();
    // The third animation has no frames, so the second decides: its one frame at 30 with height 10
    // gives 39, and the first animation's frame at 500 is not used.
    EXPECT_EQ(39, object.GetInt(XN_ObjectCenter));
}

TEST(TObject, OrdersByCenter)
{
    TKindsDatabase db;
    TObject low(db.New(eObjects)), high(db.New(eObjects));
    low.SetInt(XN_ObjectCenter, 300, false);
    high.SetInt(XN_ObjectCenter, 120, false);
    low.SetOrderFromCenter();
    high.SetOrderFromCenter();
    // SetOrderFromCenter copies the center (300) into the order, and CompareByOrder is a strict
    // less-than: it is false for an object compared with itself.
    EXPECT_EQ(300, low.GetOrder());
    EXPECT_TRUE(TObject::CompareByOrder(high, low));
    EXPECT_FALSE(TObject::CompareByOrder(low, high));
    EXPECT_FALSE(TObject::CompareByOrder(low, low));
}
