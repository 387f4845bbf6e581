// Text lines: wrapping, the speaker's talk animation, placement beside the speaker, drawing
// (read back under Xvfb), the menu pause and a text restored from its record.
#include "engine/interface/TextFixtures.h"

#include "render/gl/GLContext.h"
#include "render/picture/SpriteFixtures.h"
#include "render/picture/TScrollView.h"

#include <gtest/gtest.h>

using namespace texttest;

namespace {

// The font's characters and spaces are each 10 pixels wide with no letter spacing, so "aaa aaa" is
// 70 pixels and breaks at the space under the width of 50. <br/> breaks within the shown part,
// while <p> ends it: the first part gives four lines and Skip moves on to the part holding "a".
TEST(TextLine, WrapsAtTheFontsLineWidthAndAtLineBreakTags)
{
    TTextWorld world;
    world.fFont.SetBool(XN_FontAutoLineBreak, true, false);
    world.fFont.SetInt(XN_FontLineWidth, 50, false);
    const auto text = world.Show(world.MakeText("Line", "aaa aaa<br/>a aaaa<p>a"));
    EXPECT_EQ(text->GetLines(), (TStringList{"aaa", "aaa", "a", "aaaa"}));
    text->Skip();
    EXPECT_EQ(text->GetLines(), (TStringList{"a"}));
}

// Showing a text with a speaker first stops it standing, then starts its talk. The first Skip only
// moves to "there" and adds no call. The second Skip ends the text: the talk ends, and both the
// speaker pointer and the XN_TextSpeaker link are cleared.
TEST(TextLine, TheSpeakerTalksWhileTheTextRuns)
{
    TTextWorld world;
    const auto hero = world.MakeSpeaker("Hero");
    auto text = world.Show(world.MakeText("Line", "Hello<p>there"), hero.get());
    EXPECT_EQ(hero->fCalls, (std::vector<std::string>{"stop standing", "talk"}));
    EXPECT_EQ(text->GetLink(XN_TextSpeaker), *hero);
    EXPECT_EQ(text->GetLink(XN_TextFont), world.fFont);
    text->Skip();
    EXPECT_EQ(hero->fCalls.size(), 2u);
    text->Skip();
    EXPECT_EQ(hero->fCalls, (std::vector<std::string>{"stop standing", "talk", "end talk"}));
    EXPECT_EQ(text->GetSpeaker(), nullptr);
    EXPECT_TRUE(text->GetLink(XN_TextSpeaker).IsEmpty());

    // A text that ends at once leaves the speaker as it was.
    hero->fCalls.clear();
    // The same speaker, with its calls cleared, gets no calls at all when the wording is empty.
    text = world.Show(world.MakeText("Empty", ""), hero.get());
    EXPECT_TRUE(hero->fCalls.empty());
}

// Paused time does not count. 500 ms pass before PauseAll and 10000 ms while paused, yet the saved
// elapsed time is 500. After ResumeAll the talk starts again, and "one" gives way to "two" only at
// 2000 ms of running time: 500 + 1499 is not enough, one more ms is.
TEST(TextLine, APausedTextGoesOnWithTheTimeItHadLeft)
{
    TTextWorld world;
    const auto hero = world.MakeSpeaker("Hero");
    const auto text = world.Show(world.MakeText("Line", "one<p2>two"), hero.get());
    world.fClock.Advance(500);
    TTextLine::PauseAll();
    EXPECT_TRUE(text->IsPaused());
    world.fClock.Advance(10000);
    // SaveElapsed writes the running time so far into the record's XN_TextTimeElapsed, which is
    // read back next.
    text->SaveElapsed();
    EXPECT_EQ(text->GetInt(XN_TextTimeElapsed), 500);
    hero->fCalls.clear();
    TTextLine::ResumeAll();
    EXPECT_FALSE(text->IsPaused());
    EXPECT_EQ(hero->fCalls, (std::vector<std::string>{"talk"}));
    world.fClock.Advance(1499);
    text->UpdateTiming();
    EXPECT_EQ(text->GetString(XN_TextCurrentText), "one");
    world.fClock.Advance(1);
    text->UpdateTiming();
    EXPECT_EQ(text->GetString(XN_TextCurrentText), "two");
}

// RestartTalkAnimations restarts the talk only of the hero. The walker is walking, and "Away" has
// an empty XN_CharacterScene, so neither gets a call.
TEST(TextLine, RestartsTheTalkOfSpeakersStandingInTheScene)
{
    TTextWorld world;
    const auto hero = world.MakeSpeaker("Hero");
    const auto walker = world.MakeSpeaker("Walker");
    const auto away = world.MakeSpeaker("Away");
    away->SetLink(XN_CharacterScene, TBrelloquinObject(), false);
    walker->fWalking = true;
    const auto a = world.Show(world.MakeText("A", "a"), hero.get());
    const auto b = world.Show(world.MakeText("B", "b"), walker.get());
    const auto c = world.Show(world.MakeText("C", "c"), away.get());
    for (auto* speaker : {hero.get(), walker.get(), away.get()})
        speaker->fCalls.clear();
    // The calls were cleared just before, so any call recorded here comes from the restart alone.
    TTextLine::RestartTalkAnimations(world.fScene);
    EXPECT_EQ(hero->fCalls, (std::vector<std::string>{"talk"}));
    EXPECT_TRUE(walker->fCalls.empty());
    EXPECT_TRUE(away->fCalls.empty());
}

// The record, not the wording, decides what is shown: the current text "later" is shown instead of
// "ignored". With a wait of 2000 ms and 1500 already elapsed, 500 ms more switch it to the
// remaining text "last": 499 ms leave "later".
TEST(TextLine, ARestoredTextGoesOnFromItsSavedTime)
{
    TTextWorld world;
    const TBrelloquinObject wording = world.MakeText("Line", "ignored");
    TBrelloquinObject record;
    world.fGame.CreateSaveGameObject(record, eActiveTexts, wording);
    record.SetString(XN_TextCurrentText, "later", false);
    record.SetString(XN_TextRemainingText, "last", false);
    record.SetInt(XN_TextTimeToWait, 2000, false);
    record.SetInt(XN_TextTimeElapsed, 1500, false);
    record.SetBool(XN_TextActive, true, false);
    record.SetLink(XN_TextFont, world.fFont, false);
    TTextDisplay text(record, wording, world.fFonts, world.fSounds.get());
    // RestoreAfterLoad gets no speaker here, so the text goes on without a talk animation.
    text.RestoreAfterLoad(nullptr);
    EXPECT_EQ(text.GetLines(), (TStringList{"later"}));
    world.fClock.Advance(499);
    text.UpdateTiming();
    EXPECT_EQ(text.GetString(XN_TextCurrentText), "later");
    world.fClock.Advance(1);
    text.UpdateTiming();
    EXPECT_EQ(text.GetString(XN_TextCurrentText), "last");
}

// The plain font sets no line width or automatic break in this test, so "aaa aaa" stays one line.
// Once the record links the narrow font (width 50, breaks on), the lines are wrapped again into
// two.
TEST(TextLine, ANewFontOfTheRecordIsUsedFromTheNextLinesOn)
{
    TTextWorld world;
    const auto text = world.Show(world.MakeText("Line", "aaa aaa"));
    EXPECT_EQ(text->GetLines(), (TStringList{"aaa aaa"}));
    const TBrelloquinObject narrow = world.fGame.Create(eFonts, world.Game(), XN_GameFontLinks, "Narrow");
    narrow.SetRects(XN_FontLetters, {wxRect(0, 0, 10, 20)}, false);
    narrow.SetString(XN_FontAlphabet, "a", false);
    narrow.SetBool(XN_FontAutoLineBreak, true, false);
    narrow.SetInt(XN_FontLineWidth, 50, false);
    TObjectList fonts;
    fonts.PushBack(world.fFont);
    fonts.PushBack(narrow);
    // The runtime font list is rebuilt with both fonts before the text's link points at the narrow
    // one.
    world.fFonts.Build(fonts);
    text->SetLink(XN_TextFont, narrow, true);
    EXPECT_EQ(text->GetLines(), (TStringList{"aaa", "aaa"}));
}

// Drawn through the renderer: the font is a white 10 x 20 block per character.
class TextLineDrawTest : public GLRendererTest
{
protected:
    // The font picture is one white 10 x 20 block, so every drawn character is a white rectangle
    // on black. The 640 x 480 scroll area is made current before any test draws.
    void SetUp() override
    {
        GLRendererTest::SetUp();
        WriteSolidPng(fDir.File("font.png"), 10, 20, {255, 255, 255, 255});
        fWorld = std::make_unique<TTextWorld>(fDir.File("font.png"));
        fView.Reset(kWidth, kHeight);
        fView.SetScrollArea(wxRect(0, 0, 640, 480), 640, 480);
        fView.MakeCurrent();
    }

    ScopedTempDir fDir;
    std::unique_ptr<TTextWorld> fWorld;
    TScrollView fView;
};

// "aa" at (40, 30) covers x 40 to 59 and y 30 to 49: (59, 49) is its last pixel, while (60, 30)
// and (39, 30) lie just outside it.
TEST_F(TextLineDrawTest, ATextAtAPointIsDrawnThereUnlessPaused)
{
    const auto text = fWorld->Show(fWorld->MakeText("Line", "aa"), nullptr, {40, 30});
    const GLPixel white{255, 255, 255}, black{0, 0, 0};
    text->Draw(fView, fWorld->fScene);
    EXPECT_EQ(PixelAt(40, 30), white);
    EXPECT_EQ(PixelAt(59, 49), white);
    EXPECT_EQ(PixelAt(60, 30), black);
    EXPECT_EQ(PixelAt(39, 30), black);

    renderer->Clear();
    // A paused text draws nothing: after the clear, (40, 30) stays black.
    TTextLine::PauseAll();
    text->Draw(fView, fWorld->fScene);
    // PauseAll and ResumeAll act on every text, so the test resumes before it checks and before it
    // ends.
    TTextLine::ResumeAll();
    EXPECT_EQ(PixelAt(40, 30), black);
}

// Where a three-character text (30 x 20) of a speaker lands: the top centre of the text block, in
// scene coordinates.
struct PlacementCase
{
    const char* name;
    // The speaker's frame rectangle, in screen coordinates.
    wxRect frame; // on the screen
    // The view's scroll offset, added to screen coordinates to give scene coordinates.
    wxPoint scroll;
    // Passed as Show's background argument.
    bool background;
    // The expected XN_TextPosition, in scene coordinates.
    wxPoint position;
};

// "centred above": a frame from x 100, 20 wide, has its centre at 110, and its top at 100 less the
// text's height of 20 gives 80. Scrolling by (200, 100) moves the same result to (310, 180). The
// last two rows share a frame and a scroll, but a background text is placed at (310, 90) where a
// normal one is placed at (334, 110).
const PlacementCase kPlacements[] = {
    {"centred above", {100, 100, 20, 40}, {0, 0}, false, {110, 80}},
    {"near the top, more room on the left", {250, 10, 20, 40}, {0, 0}, false, {235, 10}},
    {"near the top, more room on the right", {30, 10, 20, 40}, {0, 0}, false, {64, 10}},
    {"at the left edge", {0, 100, 10, 40}, {0, 0}, false, {15, 80}},
    {"at the right edge", {310, 100, 10, 40}, {0, 0}, false, {304, 80}},
    {"scrolled view", {100, 100, 20, 40}, {200, 100}, false, {310, 180}},
    {"scrolled, near the view's top", {100, 10, 20, 40}, {200, 100}, false, {334, 110}},
    {"background text in the whole area", {100, 10, 20, 40}, {200, 100}, true, {310, 90}},
};

TEST_F(TextLineDrawTest, ASpeakersTextIsPlacedBesideTheSpeakerInsideTheArea)
{
    // Each case sets the scroll and makes a new speaker and text, so no placement carries over
    // from the row before.
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        fView.SetScrollX(static_cast<float>(c.scroll.x));
        fView.SetScrollY(static_cast<float>(c.scroll.y));
        const auto hero = fWorld->MakeSpeaker("Hero");
        hero->fFrame = c.frame;
        const auto text = fWorld->Show(fWorld->MakeText("Line", "aaa"), hero.get(), {0, 0}, c.background);
        renderer->Clear();
        text->Draw(fView, fWorld->fScene);
        EXPECT_EQ(text->GetPoint(XN_TextPosition), c.position);
        // Drawn from the position on (left aligned), in view coordinates.
        EXPECT_EQ(PixelAt(c.position.x - c.scroll.x, c.position.y - c.scroll.y + 15), (GLPixel{255, 255, 255}));
    }
}

// The speaker's scene link is empty, so nothing is drawn at (110, 80), where a text centred above
// this frame would start.
TEST_F(TextLineDrawTest, ASpeakerOutsideTheSceneShownHasNoTextDrawn)
{
    const auto hero = fWorld->MakeSpeaker("Hero");
    hero->fFrame = wxRect(100, 100, 20, 40);
    hero->SetLink(XN_CharacterScene, TBrelloquinObject(), false);
    const auto text = fWorld->Show(fWorld->MakeText("Line", "aaa"), hero.get());
    text->Draw(fView, fWorld->fScene);
    EXPECT_EQ(PixelAt(110, 80), (GLPixel{0, 0, 0}));
}

} // namespace
