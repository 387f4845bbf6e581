/*
 * Checks TSprite, which holds an image path, a cut rectangle, position, percent scale,
 * transparency mode and colour, pause, name, mirroring and an alpha flag. The tests pin the
 * defaults, when a sprite is empty, integer scaling and which members count for `==` and for
 * DiffersVisibly. They also pin when two transparency settings are compatible, the ToString text,
 * and Assign and Reset. MakeSprite sets the compared members, and the table tests then change them
 * one at a time.
 */
#include "data/files/TSprite.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace
{

// Scale 80 and pause 250 are set although `==` ignores them, so the Assign test can see them
// copied.
TSprite MakeSprite()
{
    TSprite sprite(wxFileName("pics/door.png"));
    sprite.SetName("door");
    sprite.SetCutting(wxRect(1, 2, 30, 40));
    sprite.SetPosition(wxPoint(5, 6), 80);
    sprite.SetTransparency(TSprite::eTransparencyColorKey, 0xFF00FF);
    sprite.SetPause(250);
    return sprite;
}

} // namespace

TEST(TSprite, DefaultValues)
{
    const TSprite sprite;
    EXPECT_EQ(100, sprite.GetScale());
    EXPECT_EQ(TSprite::eTransparencyUndefined, sprite.GetTransparencyMode());
    EXPECT_EQ(-1, sprite.GetPause());
    EXPECT_EQ(0, sprite.GetTransparencyColor());
    EXPECT_EQ(wxRect(0, 0, 0, 0), sprite.GetCutting());
    EXPECT_EQ(wxPoint(0, 0), sprite.GetPosition());
    EXPECT_FALSE(sprite.GetHasAlpha());
    EXPECT_FALSE(sprite.IsMirrored());
    EXPECT_TRUE(sprite.IsEmpty());
}

TEST(TSprite, IsEmptyUnlessPathAndBothCutSizesAreSet)
{
    struct Case { const char* path; int width, height; bool empty; };
    // Only a zero width or height, or an empty path, makes the sprite empty. A negative width of
    // -3 counts as set.
    const Case cases[] = {
        {"a.png", 10, 0, true},
        {"a.png", 0, 10, true},
        {"", 10, 10, true},
        {"a.png", 10, 10, false},
        {"a.png", -3, 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s %dx%d", c.path, c.width, c.height).ToStdString());
        TSprite sprite(wxFileName(c.path));
        sprite.SetCutting(wxRect(0, 0, c.width, c.height));
        EXPECT_EQ(c.empty, sprite.IsEmpty());
    }
}

TEST(TSprite, ScaledSizeRoundsHalfUpInIntegers)
{
    struct Case { int length; short scale; int scaled; };
    // Scaled length is length*scale/100 rounded half up. 33 at 50 is 16.5, giving 17; 1 at 49 is
    // 0.49, giving 0; 1 at 50 gives 1; 7 at 300 gives 21. INT_MAX at 200 is expected to stay
    // INT_MAX rather than wrap.
    const Case cases[] = {
        {33, 50, 17}, {1, 49, 0}, {1, 50, 1}, {100, 100, 100}, {7, 300, 21}, {INT_MAX, 200, INT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.scale);
        TSprite sprite;
        sprite.SetCutting(wxRect(0, 0, c.length, c.length));
        sprite.SetPosition(wxPoint(), c.scale);
        EXPECT_EQ(c.scaled, sprite.GetScaledWidth());
        EXPECT_EQ(c.scaled, sprite.GetScaledHeight());
    }
}

TEST(TSprite, SetPositionChangesTheScaleOnlyWhenPositive)
{
    TSprite sprite;
    // A scale of 0 or below leaves the earlier 100, and only 40 replaces it, while the position is
    // stored in each call.
    sprite.SetPosition(wxPoint(3, 4), 0);
    EXPECT_EQ(wxPoint(3, 4), sprite.GetPosition());
    EXPECT_EQ(100, sprite.GetScale());
    sprite.SetPosition(wxPoint(3, 4), -20);
    EXPECT_EQ(100, sprite.GetScale());
    sprite.SetPosition(wxPoint(3, 4), 40);
    EXPECT_EQ(40, sprite.GetScale());
}

TEST(TSprite, TransparencyColourIsStoredOnlyWithColourKey)
{
    TSprite sprite;
    // Alpha mode does not take the colour 255, so it reads 0. SetColorKey switches to colour-key
    // mode and stores 17.
    sprite.SetTransparency(TSprite::eTransparencyAlpha, 255);
    EXPECT_EQ(TSprite::eTransparencyAlpha, sprite.GetTransparencyMode());
    EXPECT_EQ(0, sprite.GetTransparencyColor());
    sprite.SetTransparency(TSprite::eTransparencyColorKey, 255);
    EXPECT_EQ(255, sprite.GetTransparencyColor());
    sprite.SetColorKey(17);
    EXPECT_EQ(TSprite::eTransparencyColorKey, sprite.GetTransparencyMode());
    EXPECT_EQ(17, sprite.GetTransparencyColor());
}

TEST(TSprite, EqualityIgnoresScalePauseAndHasAlpha)
{
    struct Case { const char* what; std::function<void(TSprite&)> change; bool equal; };
    // The first four changes keep `==` true. Scale, pause and the alpha flag are not compared, and
    // paths are compared after normalising, so pics/../pics/door.png equals pics/door.png.
    const Case cases[] = {
        {"scale", [](TSprite& s) { s.SetPosition(s.GetPosition(), 33); }, true},
        {"pause", [](TSprite& s) { s.SetPause(1); }, true},
        {"has alpha", [](TSprite& s) { s.SetHasAlpha(true); }, true},
        {"normalised path", [](TSprite& s) { s.SetPath(wxFileName("pics/../pics/door.png")); }, true},
        {"colour in colour-key mode", [](TSprite& s) { s.SetColorKey(1); }, false},
        {"mode", [](TSprite& s) { s.SetTransparency(TSprite::eTransparencyNone, 0); }, false},
        {"cutting", [](TSprite& s) { s.SetCutting(wxRect(1, 2, 30, 41)); }, false},
        {"path", [](TSprite& s) { s.SetPath(wxFileName("pics/window.png")); }, false},
        {"position", [](TSprite& s) { s.SetPosition(wxPoint(5, 7)); }, false},
        {"mirrored", [](TSprite& s) { s.SetMirrored(true); }, false},
        {"name", [](TSprite& s) { s.SetName("Door"); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TSprite original = MakeSprite();
        TSprite changed = MakeSprite();
        c.change(changed);
        EXPECT_EQ(c.equal, changed == original);
        EXPECT_EQ(c.equal, original == changed);
    }
}

TEST(TSprite, ColourCountsOnlyInColourKeyMode)
{
    TSprite a;
    TSprite b;
    a.SetTransparency(TSprite::eTransparencyNone, 0);
    b.SetColorKey(99);
    b.SetTransparency(TSprite::eTransparencyNone, 0);
    // b keeps 99 after leaving colour-key mode, yet it equals a, whose colour is 0, because the
    // colour is compared only in colour-key mode.
    EXPECT_EQ(99, b.GetTransparencyColor());
    EXPECT_TRUE(a == b);
}

TEST(TSprite, DiffersVisiblyComparesPathTextCuttingAndMode)
{
    struct Case { const char* what; std::function<void(TSprite&)> change; bool differs; };
    // DiffersVisibly compares the path as text, so an unnormalised path or a change of case
    // differs, unlike `==`. Position, colour, mirroring and name are ignored.
    const Case cases[] = {
        {"position", [](TSprite& s) { s.SetPosition(wxPoint(9, 9)); }, false},
        {"colour", [](TSprite& s) { s.SetColorKey(1); }, false},
        {"mirrored", [](TSprite& s) { s.SetMirrored(true); }, false},
        {"name", [](TSprite& s) { s.SetName("x"); }, false},
        {"unnormalised path", [](TSprite& s) { s.SetPath(wxFileName("pics/../pics/door.png")); }, true},
        {"path case", [](TSprite& s) { s.SetPath(wxFileName("pics/Door.png")); }, true},
        {"cutting", [](TSprite& s) { s.SetCutting(wxRect(0, 2, 30, 40)); }, true},
        {"mode", [](TSprite& s) { s.SetTransparency(TSprite::eTransparencyAlpha, 0); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TSprite original = MakeSprite();
        TSprite changed = MakeSprite();
        c.change(changed);
        EXPECT_EQ(c.differs, changed.DiffersVisibly(original));
    }
}

TEST(TSprite, TransparencyCompatibility)
{
    struct Case { int mode, color, otherMode, otherColor; bool compatible; };
    // Modes are -1 undefined, 0 none, 1 colour key and 2 alpha, as ToString names them. An
    // undefined other sprite is compatible with any mode. Two colour keys need the same colour,
    // alpha needs alpha, and an undefined own mode does not match none.
    const Case cases[] = {
        {0, 0, -1, 0, true},
        {2, 0, -1, 5, true},
        {1, 5, 1, 5, true},
        {1, 5, 1, 6, false},
        {0, 5, 1, 5, true}, // this sprite's mode is not consulted against a colour key
        {2, 0, 2, 0, true},
        {2, 0, 0, 0, false},
        {-1, 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.color << " vs " << c.otherMode << "/" << c.otherColor);
        TSprite sprite;
        // SetColorKey runs first because SetTransparency keeps the colour only in colour-key mode.
        // This way both sprites hold their colour whatever the mode.
        sprite.SetColorKey(c.color);
        sprite.SetTransparency(c.mode, c.color);
        TSprite other;
        other.SetColorKey(c.otherColor);
        other.SetTransparency(c.otherMode, c.otherColor);
        EXPECT_EQ(c.compatible, sprite.IsTransparencyCompatible(other));
    }
}

TEST(TSprite, ToStringNamesTheMode)
{
    TSprite sprite = MakeSprite();
    // The colour 0xFF00FF appears in decimal as 16711935. Name, scale, mirroring and the alpha
    // flag are not in the text.
    EXPECT_EQ("{path='pics/door.png',position={x=5,y=6},transparency=eTransparencyColorKey,transpcolor=16711935,"
              "cutting={x=1,y=2,width=30,height=40},pause=250}",
              sprite.ToString());
    struct Case { int mode; const char* name; };
    // A mode outside -1..2, such as 7, is named undefined.
    const Case cases[] = {{-1, "eTransparencyUndefined"}, {0, "eTransparencyNone"}, {1, "eTransparencyColorKey"},
                          {2, "eTransparencyAlpha"}, {7, "eTransparencyUndefined"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        sprite.SetTransparency(c.mode, 0);
        EXPECT_NE(wxNOT_FOUND, sprite.ToString().Find(wxString(",transparency=") + c.name + ","));
    }
}

TEST(TSprite, AssignCopiesEveryMemberAndResetRestoresDefaults)
{
    TSprite source = MakeSprite();
    source.SetHasAlpha(true);
    source.SetMirrored(true);
    TSprite copy;
    copy.Assign(source);
    // Equality alone would miss scale, pause, alpha and mirroring, so each is checked after
    // Assign.
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(80, copy.GetScale());
    EXPECT_EQ(250, copy.GetPause());
    EXPECT_TRUE(copy.GetHasAlpha());
    EXPECT_TRUE(copy.IsMirrored());
    EXPECT_EQ("door", copy.GetName());

    copy.Reset();
    EXPECT_TRUE(copy == TSprite());
    EXPECT_EQ("", copy.GetName());
    EXPECT_EQ(100, copy.GetScale());
    EXPECT_EQ(-1, copy.GetPause());
    EXPECT_FALSE(copy.GetHasAlpha());
    // Reset leaves a path for which IsOk is false, as in a new sprite.
    EXPECT_FALSE(copy.GetPath().IsOk());
}
