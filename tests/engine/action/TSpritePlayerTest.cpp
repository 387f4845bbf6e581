// Tests of the sprite player on a manual clock: loops, delays and negative pauses, frame ranges,
// directions, random replay and random waits, drawing positions, owners, texture release, and
// that the run-time object is written without notification.
#include "engine/action/TSpritePlayer.h"

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "data/game/KindTestGame.h"
#include "data/model/TFieldListener.h"
#include "platform/TRandom.h"
#include "render/gl/FakeRenderer.h"
#include "render/picture/SpriteFixtures.h"
#include "render/gl/TTextureSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Counts every field-change notification it receives, to show whether the player writes its record
// silently.
struct CountingListener : TFieldListener
{
    void OnFieldChanged(int, int, const TBrelloquinObject*) override { ++calls; }
    int calls = 0;
};

// A player that counts its frame changes and may refuse random waits.
class TRecordingPlayer : public TSpritePlayer
{
public:
    using TSpritePlayer::TSpritePlayer;
    void OnFrameChanged() override { ++frameChanges; }
    bool CanWaitRandomly() override { return canWait; }

    // frameChanges counts OnFrameChanged calls, and canWait set to false makes the player refuse
    // random waits.
    int frameChanges = 0;
    bool canWait = true;
};

struct SpritePlayerTest : ::testing::Test
{
    SpritePlayerTest()
    {
        // A fixed seed makes the random replay tests repeatable.
        TRandom::Seed(7);
        // Opaque with a transparent 4 x 4 corner, for the hit masks.
        WriteTestPng(dir.File("frame.png"), 8, 8, true, [](int x, int y) {
            // Alpha 0 in the top-left 4 x 4 corner, 255 everywhere else.
            return PixelRgba{10, 20, 30, uint8_t(x < 4 && y < 4 ? 0 : 255)};
        });
        // An object with no parent that owns the default animations.
        sceneObject = game.Create(eObjects, TBrelloquinObject(), -1, "Lamp");
    }

    // An animation of count frames, each at offset (i, 0), under parent's field.
    TBrelloquinObject MakeAnimation(int count, const TBrelloquinObject& parent, int fieldId)
    {
        const TBrelloquinObject animation = game.Create(eAnimations, parent, fieldId, "Flicker");
        TSpriteList frames;
        for (int i = 0; i < count; ++i) {
            TSprite frame{wxFileName(dir.File("frame.png"))};
            frame.SetCutting(wxRect(0, 0, 8, 8));
            frame.SetPosition(wxPoint(i, 0));
            // Frame i is held 100 * (i + 1) ms when individual pauses are used; otherwise the
            // animation's 100 ms pause holds each frame.
            frame.SetPause(100 * (i + 1));
            frames.push_back(frame);
        }
        animation.SetSprites(XN_AnimationSprites, frames, false);
        animation.SetInt(XN_AnimationPause, 100, false);
        return animation;
    }
    TBrelloquinObject MakeAnimation(int count) { return MakeAnimation(count, sceneObject, XN_ObjectAnimations); }

    template <typename Player = TSpritePlayer>
    std::unique_ptr<Player> MakePlayer(const TBrelloquinObject& animation)
    {
        TBrelloquinObject active;
        // Each player works on a fresh active-animation record made from the animation in the save
        // game table.
        game.CreateSaveGameObject(active, eActiveAnimations, animation);
        return std::make_unique<Player>(active, animation);
    }

    // Steps every ms milliseconds, n times, collecting the index shown after each step.
    std::vector<int> Play(TSpritePlayer& player, int n, int ms = 100)
    {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            player.Update();
            // -1 marks a step with no frame shown.
            shown.push_back(player.GetCurrentSprite() ? player.GetCurrentIndex() : -1);
            // The clock moves after each reading, so the first entry is the state right after
            // Start.
            clock.Advance(ms);
        }
        return shown;
    }

    ScopedClock clock;
    FakeRenderer renderer;
    ScopedTempDir dir;
    kindtest::TKindTestGame game;
    TBrelloquinObject sceneObject;
};

TEST_F(SpritePlayerTest, PlaysTheLoopsThenStops)
{
    const TBrelloquinObject animation = MakeAnimation(4);
    // Three loops of four frames.
    animation.SetInt(XN_AnimationNumberOfLoops, 3, false);
    auto player = MakePlayer(animation);
    player->Start(false, 100);
    EXPECT_EQ(player->GetLoops(), 3);

    std::vector<int> loops, indexes;
    // Each frame is checked halfway through its 100 ms pause and must not have moved on.
    for (int frame = 0; frame < 12; ++frame) {
        player->Update();
        ASSERT_NE(player->GetCurrentSprite(), nullptr);
        indexes.push_back(player->GetCurrentIndex());
        loops.push_back(player->GetLoops());
        clock.Advance(50);
        player->Update();
        EXPECT_EQ(player->GetCurrentIndex(), indexes.back()) << "the frame is held for its pause";
        clock.Advance(50);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
    // The loop count drops by one each time the index wraps from 3 back to 0.
    EXPECT_EQ(loops, (std::vector<int>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
    EXPECT_FALSE(player->IsInactive());
    // Twelve frames have played, yet the player stays active until this update finds the loops
    // used up and clears the frame.
    player->Update();
    EXPECT_TRUE(player->IsInactive());
    EXPECT_EQ(player->GetCurrentSprite(), nullptr);
}

TEST_F(SpritePlayerTest, FramesOfTheLastLoopGiveBackTheirTextures)
{
    const TBrelloquinObject animation = MakeAnimation(3);
    animation.SetInt(XN_AnimationNumberOfLoops, 2, false);
    auto player = MakePlayer(animation);
    player->Start(false, 100);
    player->LoadFrameTextures();

    // First loop: every frame keeps its texture.
    std::vector<TTextureSprite*> shown;
    for (int i = 0; i < 3; ++i) {
        player->Update();
        shown.push_back(player->GetCurrentSprite());
        clock.Advance(100);
    }
    for (TTextureSprite* frame : shown)
        EXPECT_NE(frame->GetTexture(), nullptr);

    // Last loop: a frame once left lets its texture go.
    player->Update();
    EXPECT_EQ(player->GetCurrentSprite(), shown[0]);
    clock.Advance(100);
    // Moving on to frame 1 releases frame 0's texture, since no later loop will show it; frame 1,
    // now shown, keeps its own.
    player->Update();
    EXPECT_EQ(shown[0]->GetTexture(), nullptr);
    EXPECT_NE(shown[1]->GetTexture(), nullptr);

    // Release drops every texture, and LoadFrameTextures brings them all back, including the one
    // released during play.
    player->ReleaseFrameTextures();
    EXPECT_EQ(shown[1]->GetTexture(), nullptr);
    EXPECT_EQ(shown[2]->GetTexture(), nullptr);
    player->LoadFrameTextures();
    EXPECT_NE(shown[0]->GetTexture(), nullptr);
}

struct RangeCase
{
    const char* name;
    int replay;
    bool reverse;
    int firstFrame, lastFrame; // 0: as Start sets them
    std::vector<int> shown;
};

// Range frames count from 1 while indexes count from 0, so the range 2 to 3 alternates indexes 1
// and 2. Replay 1 plays backwards, and a reverse start turns either direction round. A first frame
// past the last narrows the play to the last frame. A range beyond the four frames steps through
// indexes 5 and 6 with no frame, and HasValidFrame agrees.
const RangeCase kRangeCases[] = {
    {"forwards", 0, false, 0, 0, {0, 1, 2, 3, 0, 1}},
    {"reverse start", 0, true, 0, 0, {3, 2, 1, 0, 3, 2}},
    {"opposite definition", 1, false, 0, 0, {3, 2, 1, 0, 3, 2}},
    {"reverse start of an opposite definition", 1, true, 0, 0, {0, 1, 2, 3, 0, 1}},
    {"range 2 to 3", 0, false, 2, 3, {1, 2, 1, 2, 1, 2}},
    {"first 5 with last 3 plays frame 3 only", 0, false, 5, 3, {2, 2, 2, 2, 2, 2}},
    {"range past the frames shows nothing", 0, false, 6, 7, {5, 6, 5, 6, 5, 6}},
};

TEST_F(SpritePlayerTest, FrameRangesAndDirections)
{
    for (const auto& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        const TBrelloquinObject animation = MakeAnimation(4);
        // With 0 loops the play has no end, so the six steps never stop it.
        animation.SetInt(XN_AnimationNumberOfLoops, 0, false);
        animation.SetInt(XN_AnimationReplay, c.replay, false);
        auto player = MakePlayer<TRecordingPlayer>(animation);
        player->Start(c.reverse, 100);
        // The range is written after Start, because Start sets it.
        if (c.firstFrame) {
            player->SetInt(XN_AnimationFirstFrame, c.firstFrame, false);
            player->SetInt(XN_AnimationLastFrame, c.lastFrame, false);
        }
        std::vector<int> indexes;
        for (int i = 0; i < 6; ++i) {
            player->Update();
            indexes.push_back(player->GetCurrentIndex());
            EXPECT_EQ(player->GetCurrentSprite() != nullptr, player->HasValidFrame());
            clock.Advance(100);
        }
        EXPECT_EQ(indexes, c.shown);
        // At least one frame change per step, even for ranges that keep showing the same index.
        EXPECT_GE(player->frameChanges, 6);
    }
}

TEST_F(SpritePlayerTest, NegativePauseHoldsTheFirstFrame)
{
    for (bool individual : {false, true}) {
        SCOPED_TRACE(individual ? "individual pause" : "animation pause");
        const TBrelloquinObject animation = MakeAnimation(3);
        // A negative pause for the whole animation, or, when individual pauses are used, for frame
        // 0 alone.
        animation.SetInt(XN_AnimationPause, -1, false);
        animation.SetBool(XN_AnimationUseIndividualPause, individual, false);
        if (individual) {
            TSpriteList frames;
            animation.GetSprites(XN_AnimationSprites, frames);
            frames[0].SetPause(-5);
            animation.SetSprites(XN_AnimationSprites, frames, false);
        }
        auto player = MakePlayer(animation);
        player->Start(false, 100);
        // Even 10-second steps never leave frame 0, and the player stays active.
        EXPECT_EQ(Play(*player, 5, 10000), (std::vector<int>{0, 0, 0, 0, 0}));
        EXPECT_FALSE(player->IsInactive());
    }
}

TEST_F(SpritePlayerTest, IndividualPausesTimeEachFrame)
{
    const TBrelloquinObject animation = MakeAnimation(3);
    animation.SetBool(XN_AnimationUseIndividualPause, true, false);
    auto player = MakePlayer(animation);
    // In 100 ms steps frame 0 shows once, frame 1 twice and frame 2 three times; the seventh step,
    // at 600 ms, is past the last frame and shows none.
    player->Start(false, 100);
    // Frame i is held for 100 * (i + 1) ms.
    EXPECT_EQ(Play(*player, 7, 100), (std::vector<int>{0, 1, 1, 2, 2, 2, -1}));
}

TEST_F(SpritePlayerTest, DrawingPositionScalesOffsetLessCentreHalvesAwayFromZero)
{
    const TBrelloquinObject animation = MakeAnimation(1);
    animation.SetPoint(XN_AnimationPosition, wxPoint(100, 200), false);
    animation.SetPoint(XN_AnimationCenter, wxPoint(3, -5), false);
    TSpriteList frames;
    animation.GetSprites(XN_AnimationSprites, frames);
    frames[0].SetPosition(wxPoint(0, 0));
    animation.SetSprites(XN_AnimationSprites, frames, false);

    auto player = MakePlayer(animation);
    // Size 50: (100, 200) less half the centre (3, -5). That half, (1.5, -2.5), rounds away from
    // zero to (2, -3), giving (98, 203).
    player->Start(false, 50);
    player->Update();
    EXPECT_EQ(player->GetSpritePosition(), wxPoint(98, 203));

    player->SetPosition(wxPoint(10, 10), 100);
    // At size 100 the whole centre comes off: (10 - 3, 10 + 5).
    EXPECT_EQ(player->GetSpritePosition(), wxPoint(7, 15));
    player->SetPosition(wxPoint(20, 20));
    EXPECT_EQ(player->GetSpritePosition(), wxPoint(17, 25)) << "the size is kept";
    EXPECT_EQ(player->GetPoint(XN_AnimationCurrentPosition), wxPoint(20, 20));
    EXPECT_EQ(player->GetCurrentSprite()->GetPosition(), wxPoint(0, 0)) << "the frame keeps its offset";

    player->SetPosition(wxPoint(0, 0), 30);
    // 30 percent of (3, -5) is (0.9, -1.5), which rounds away from zero to (1, -2), so the anchor
    // (0, 0) gives (-1, 2).
    EXPECT_EQ(player->GetSpritePosition(), wxPoint(-1, 2));
    EXPECT_EQ(player->GetCurrentSprite()->GetScale(), 30);

    // Sets the drawing position directly, overriding what the anchor gave.
    player->SetSpritePosition(wxPoint(4, 4));
    EXPECT_EQ(player->GetSpritePosition(), wxPoint(4, 4));
}

TEST_F(SpritePlayerTest, SetPositionWithoutAFrameOnlyMovesTheAnchor)
{
    auto player = MakePlayer(MakeAnimation(2));
    player->Start(false, 100);
    // Before any Update there is no current frame, so SetPosition leaves this sprite position
    // alone.
    player->SetSpritePosition(wxPoint(1, 1));
    player->SetPosition(wxPoint(40, 50), 70);
    EXPECT_EQ(player->GetPoint(XN_AnimationCurrentPosition), wxPoint(40, 50));
    EXPECT_EQ(player->GetInt(XN_AnimationSize), 70);
    EXPECT_EQ(player->GetSpritePosition(), wxPoint(1, 1));
}

TEST_F(SpritePlayerTest, RandomReplayShowsEachLoopsFramesWithoutRepeats)
{
    const TBrelloquinObject animation = MakeAnimation(4);
    animation.SetInt(XN_AnimationNumberOfLoops, 0, false);
    animation.SetInt(XN_AnimationReplay, 2, false);
    auto player = MakePlayer(animation);
    player->Start(false, 100);
    EXPECT_FALSE(player->ReleaseShownFramesTest());

    std::vector<std::vector<int>> loops;
    for (int step = 0; step < 400; ++step) {
        player->Update();
        // FrameCount 0 marks the first frame of a loop, so a new loop list begins there.
        if (player->GetInt(XN_FrameCount) == 0)
            loops.emplace_back();
        loops.back().push_back(player->GetCurrentIndex());
        clock.Advance(100);
    }
    loops.pop_back(); // the last may be cut short
    ASSERT_GT(loops.size(), 50u);
    std::set<int> openings;
    for (const auto& loop : loops) {
        EXPECT_EQ(loop.size(), 4u);
        EXPECT_NE(loop.front(), 3) << "no loop opens on the last frame";
        openings.insert(loop.front());
        for (size_t i = 1; i < loop.size(); ++i)
            EXPECT_NE(loop[i], loop[i - 1]);
    }
    // Over more than 50 loops, every opening except the last frame turns up.
    EXPECT_EQ(openings, (std::set<int>{0, 1, 2}));
}

TEST_F(SpritePlayerTest, RandomReplayOfOneFrameKeepsIt)
{
    const TBrelloquinObject animation = MakeAnimation(1);
    animation.SetInt(XN_AnimationReplay, 2, false);
    animation.SetInt(XN_AnimationNumberOfLoops, 2, false);
    auto player = MakePlayer(animation);
    player->Start(false, 100);
    // With one frame there is nothing else to pick, so each loop shows index 0; the count drops
    // from 2 to 1 after the first loop.
    EXPECT_EQ(Play(*player, 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(player->GetLoops(), 1);
    player->Update();
    EXPECT_TRUE(player->IsInactive());
}

TEST_F(SpritePlayerTest, RandomReplayEndsWhenTheRangeNarrowsDuringALoop)
{
    const TBrelloquinObject animation = MakeAnimation(4);
    animation.SetInt(XN_AnimationReplay, 2, false);
    auto player = MakePlayer(animation);
    player->Start(false, 100);
    Play(*player, 3);
    // Three frames have been shown so far, counting from 0.
    ASSERT_EQ(player->GetInt(XN_FrameCount), 2);
    // Narrowing the range to two frames after three were shown ends the loop on the next update.
    player->SetInt(XN_AnimationLastFrame, 2, false);
    Play(*player, 1);
    EXPECT_TRUE(player->IsInactive()) << "three frames shown of a range of two: the play-once loop is over";
}

TEST_F(SpritePlayerTest, ItemsSnoopsAndNegativeCountsLoopEndlessly)
{
    const TBrelloquinObject item = game.Create(eObjects, TBrelloquinObject(), -1, "Key");
    item.SetBool(XN_ObjectIsItem, true, false);
    const TBrelloquinObject itemAnimation = MakeAnimation(2, item, XN_ObjectAnimations);
    itemAnimation.SetInt(XN_AnimationNumberOfLoops, 2, false);
    auto itemPlayer = MakePlayer(itemAnimation);
    // An item's animation plays without end, whatever its loop count.
    EXPECT_TRUE(itemPlayer->IsItemOwner());
    itemPlayer->Start(false, 100);
    EXPECT_TRUE(itemPlayer->IsEndless());
    Play(*itemPlayer, 10);
    EXPECT_FALSE(itemPlayer->IsInactive());

    const TBrelloquinObject snoopAnimation = MakeAnimation(2);
    snoopAnimation.SetInt(XN_AnimationNumberOfLoops, 1, false);
    auto snoopPlayer = MakePlayer(snoopAnimation);
    EXPECT_EQ(snoopPlayer->GetOwner(), sceneObject);
    // Snooping drops the owner and also makes the play endless.
    snoopPlayer->SetSnoop(true);
    EXPECT_TRUE(snoopPlayer->GetOwner().IsEmpty());
    snoopPlayer->Start(false, 100);
    EXPECT_TRUE(snoopPlayer->IsEndless());
    EXPECT_TRUE(snoopPlayer->GetOwner().IsEmpty());
    snoopPlayer->SetSnoop(false);
    // A start without snoop finds the owner again and takes the loop count from the animation.
    snoopPlayer->Start(false, 100);
    EXPECT_EQ(snoopPlayer->GetOwner(), sceneObject) << "a restart finds the owner again";
    EXPECT_EQ(snoopPlayer->GetLoops(), 1);

    const TBrelloquinObject negative = MakeAnimation(2);
    negative.SetInt(XN_AnimationNumberOfLoops, -3, false);
    auto negativePlayer = MakePlayer(negative);
    negativePlayer->Start(false, 100);
    // A negative loop count in the animation also plays without end.
    EXPECT_TRUE(negativePlayer->IsEndless());

    // A count below zero read from a savegame plays on without counting down.
    negativePlayer->SetInt(XN_AnimationLoops, -2, false);
    Play(*negativePlayer, 9);
    EXPECT_FALSE(negativePlayer->IsInactive());
    EXPECT_EQ(negativePlayer->GetLoops(), -2);
}

TEST_F(SpritePlayerTest, RandomWaitShowsNothingBeforeEachLoop)
{
    std::set<int> waits;
    // Twenty seeds, each giving a wait of 5000 to 19999 ms before the first loop.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        TRandom::Seed(seed);
        const TBrelloquinObject animation = MakeAnimation(2);
        animation.SetBool(XN_AnimationLoopRandom, true, false);
        animation.SetInt(XN_AnimationNumberOfLoops, 2, false);
        auto player = MakePlayer(animation);
        player->Start(false, 100);
        ASSERT_TRUE(player->IsWaiting());
        const int wait = player->GetInt(XN_AnimationWaitingTime);
        EXPECT_GE(wait, 5000);
        EXPECT_LE(wait, 19999);
        waits.insert(wait);

        // 1 ms before the wait ends, nothing is shown; at its end, frame 0 appears.
        clock.Advance(wait - 1);
        player->Update();
        EXPECT_EQ(player->GetCurrentSprite(), nullptr);
        clock.Advance(1);
        player->Update();
        EXPECT_FALSE(player->IsWaiting());
        EXPECT_EQ(player->GetCurrentIndex(), 0);
        // Two frames of 100 ms end the first of the two loops.
        clock.Advance(100);
        player->Update();
        clock.Advance(100);
        player->Update();
        // The second loop waits again, for a new time.
        EXPECT_TRUE(player->IsWaiting());
        EXPECT_EQ(player->GetCurrentSprite(), nullptr);
        EXPECT_EQ(player->GetLoops(), 1);
        const int second = player->GetInt(XN_AnimationWaitingTime);
        // Waiting out the new time shows frame 0 again for the last loop.
        clock.Advance(second);
        player->Update();
        EXPECT_EQ(player->GetCurrentIndex(), 0);
    }
    // More than 15 distinct waits from 20 seeds shows the time varies with the seed.
    EXPECT_GT(waits.size(), 15u);
}

TEST_F(SpritePlayerTest, AClassThatCannotWaitPlaysAtOnce)
{
    const TBrelloquinObject animation = MakeAnimation(2);
    animation.SetBool(XN_AnimationLoopRandom, true, false);
    auto player = MakePlayer<TRecordingPlayer>(animation);
    player->canWait = false;
    // Start still enters the wait, but the first Update plays frame 0 at once, with one frame
    // change.
    player->Start(false, 100);
    EXPECT_TRUE(player->IsWaiting());
    player->Update();
    EXPECT_EQ(player->GetCurrentIndex(), 0);
    EXPECT_EQ(player->frameChanges, 1);
}

TEST_F(SpritePlayerTest, OutfitFramesHaveHitMasksAndOwnerIsTheCharacter)
{
    const TBrelloquinObject character = game.Create(eCharacters, TBrelloquinObject(), -1, "Hero");
    TObjectList outfits;
    // The new character has at least one outfit to hold the walk animation.
    character.GetLinks(XN_CharacterOutfits, false, outfits);
    ASSERT_FALSE(outfits.Empty());
    const TBrelloquinObject walk = MakeAnimation(1, *outfits.Front(), XN_OutfitWalkAnimations);
    auto walker = MakePlayer(walk);
    // A player of an outfit's animation reports the character as its owner.
    EXPECT_EQ(walker->GetOwner(), character);
    auto lamp = MakePlayer(MakeAnimation(1));
    for (auto* player : {walker.get(), lamp.get()}) {
        player->Start(false, 100);
        player->LoadFrameTextures();
        player->Update();
        ASSERT_NE(player->GetCurrentSprite(), nullptr);
    }
    // The two points fall on either side of the 4 x 4 transparent corner, and the walker's frame
    // answers them differently, so it has a hit mask. The lamp's frame gives false even at the
    // point where the walker's gives true.
    EXPECT_TRUE(walker->GetCurrentSprite()->HitTest({1, 1}));
    EXPECT_FALSE(walker->GetCurrentSprite()->HitTest({6, 6}));
    EXPECT_FALSE(lamp->GetCurrentSprite()->HitTest({1, 1})) << "no mask for a scene object's animation";
}

TEST_F(SpritePlayerTest, RunTimeObjectIsWrittenSilentlyAndDeletedWithThePlayer)
{
    const TBrelloquinObject animation = MakeAnimation(3);
    animation.SetBool(XN_AnimationMove, true, false);
    animation.SetInt(XN_AnimationNumberOfLoops, 0, false);
    TBrelloquinObject active;
    CountingListener listener;
    {
        game.CreateSaveGameObject(active, eActiveAnimations, animation);
        TSpritePlayer player(active, animation);
        // The listener is added after the player is built, so only later writes are counted.
        active.AddObserver(&listener, 1);
        EXPECT_EQ(active.GetName(), "Flicker");
        EXPECT_EQ(player.GetAnimation(), animation);
        EXPECT_EQ(player.GetAnimationObject(), animation);
        EXPECT_EQ(player.GetFrameCount(), 3);
        EXPECT_TRUE(player.IsMoveAnimation());
        EXPECT_FALSE(player.IsRandomReplay());
        EXPECT_FALSE(player.HasValidFrame());
        // Starting in reverse at size 80 sets the last frame to the frame count, 3.
        player.Start(true, 80);
        EXPECT_EQ(player.GetInt(XN_AnimationLastFrame), 3);
        Play(player, 5);
        player.SetPosition(wxPoint(5, 5), 90);
        EXPECT_TRUE(player.HasValidFrame());
        // Starting, playing, moving and resizing wrote the record without a single notification.
        EXPECT_EQ(listener.calls, 0);
        active.RemoveObserver(&listener);
    }
    // Destroying the player at the end of the block deletes its record, leaving active empty.
    EXPECT_TRUE(active.IsEmpty());
}

} // namespace
