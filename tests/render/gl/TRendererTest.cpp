// Tests of the renderer's library-independent services: scene transitions (frames, alphas, slide
// positions, the iris, messages 4104 and 8193, ownership of the images) and the texture-page view,
// through a renderer that records its drawing calls and a manual clock moved by each frame.
#include "render/gl/FakeRenderer.h"
#include "ScopedClock.h"

#include "data/model/TMessage.h"
#include "data/model/TMessageReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Answers the fade step by moving the clock on by one frame's time, and records every message.
class FrameReceiver : public TMessageReceiver
{
public:
    // The receiver holds a reference to the test's clock, which only moves when this receiver
    // answers a step.
    FrameReceiver(ScopedClock& clock, int frameMs) : fClock(clock), fFrameMs(frameMs) {}
    void HandleMessage(const TMessage& request, TMessage& reply) override
    {
        reply.code = 0;
        // The first int tells the steps apart: 0 during the transition, 1 for the final step that
        // the tests expect last.
        messages.push_back({request.code, request.ints[0]});
        // Only in-loop steps move the clock, so the final step cannot change the frame count.
        if (request.code == kMessageFadeStep && request.ints[0] == 0)
            fClock.Advance(fFrameMs);
    }
    std::vector<std::pair<int, int>> messages;

private:
    ScopedClock& fClock;
    int fFrameMs;
};

// It keeps only the message codes, which is enough to count interface requests.
class RecordingReceiver : public TMessageReceiver
{
public:
    void HandleMessage(const TMessage& request, TMessage& reply) override
    {
        reply.code = 0;
        codes.push_back(request.code);
    }
    std::vector<int> codes;
};

struct TransitionFixture : ::testing::Test
{
    TransitionFixture()
    {
        // Every expected position and size in these tests is derived from this 400 × 300 screen.
        renderer.SetSize(400, 300);
        oldImage = MakeImage();
        newImage = MakeImage();
    }
    // Each test hands both images to transitions, which own them from then on.
    ~TransitionFixture() override { EXPECT_EQ(renderer.livePages, 0) << "every image was released"; }
    TTexture* MakeImage()
    {
        TTexture* texture = nullptr;
        // The fake renderer counts each created texture in livePages, which the destructor checks
        // is back to 0.
        EXPECT_TRUE(renderer.CreateTexture(texture, nullptr, 400, 300, 3, 1200, false, false));
        return texture;
    }
    // It picks out the draws of one texture, keeping their order.
    std::vector<FakeDraw> DrawsOf(const TTexture* texture) const
    {
        std::vector<FakeDraw> result;
        std::copy_if(renderer.draws.begin(), renderer.draws.end(), std::back_inserter(result),
                     [&](const FakeDraw& d) { return d.texture == texture; });
        return result;
    }
    // Frames are counted as "Present" calls.
    int Frames() const { return static_cast<int>(std::count(renderer.calls.begin(), renderer.calls.end(), "Present")); }

    ScopedClock clock;
    FakeRenderer renderer;
    TTexture* oldImage = nullptr;
    TTexture* newImage = nullptr;
};
} // namespace

TEST_F(TransitionFixture, FadeInRisesToFullAlphaAndStopsAtTheDuration)
{
    FrameReceiver frames(clock, 40);
    // Fade-in takes no old image, so this test releases it here to keep livePages balanced.
    renderer.ReleaseTexture(oldImage);
    renderer.PlayTransition(TRenderer::eFadeIn, 100, nullptr, newImage, &frames, nullptr);
    const auto draws = DrawsOf(newImage);
    ASSERT_EQ(draws.size(), 4u); // t = 0, 40, 80, then 120 >= 100 ends the loop after its frame
    // Alpha is t / duration capped at 1: 0 / 100, 40 / 100, 80 / 100, then 120 / 100 becomes 1.
    const float alphas[] = {0.0f, 0.4f, 0.8f, 1.0f};
    for (size_t i = 0; i < draws.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(draws[i].alpha, alphas[i]);
        EXPECT_EQ(draws[i].source, wxRect(0, 0, 400, 300));
        EXPECT_EQ(draws[i].destination, wxRect(0, 0, 400, 300));
        EXPECT_EQ(draws[i].colour, -1);
    }
    EXPECT_EQ(Frames(), 4);
    // One fade step a frame, then the final one that finishes the fades.
    ASSERT_EQ(frames.messages.size(), 5u);
    // The last message is the final fade step, carrying 1.
    EXPECT_EQ(frames.messages.back(), std::make_pair(int(kMessageFadeStep), 1));
}

TEST_F(TransitionFixture, DurationZeroShowsOneFramePerPhase)
{
    // With duration 0, kinds 3 and 7 show two frames (one per phase), kinds 8 and 0 show none, and
    // the rest show one.
    const struct
    {
        int kind;
        int frames;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        renderer.calls.clear();
        renderer.draws.clear();
        FrameReceiver frames(clock, 10);
        // Fresh images are made for each case because every transition takes ownership of its
        // images.
        renderer.PlayTransition(c.kind, 0, MakeImage(), MakeImage(), &frames, nullptr);
        EXPECT_EQ(Frames(), c.frames);
        for (const FakeDraw& draw : renderer.draws)
            EXPECT_FALSE(std::isnan(draw.alpha));
        ASSERT_FALSE(frames.messages.empty());
        EXPECT_EQ(frames.messages.back(), std::make_pair(int(kMessageFadeStep), 1));
    }
    // A kind-0 transition with no frames hands over the fixture's images so they are released.
    renderer.PlayTransition(0, 0, oldImage, newImage, nullptr, nullptr);
}

TEST_F(TransitionFixture, FadeInAndOutSplitsTheDuration)
{
    FrameReceiver frames(clock, 100);
    // 601 ms splits into two halves of 300 by integer division.
    renderer.PlayTransition(TRenderer::eFadeInAndOut, 601, oldImage, newImage, &frames, nullptr);
    const auto outDraws = DrawsOf(oldImage);
    const auto inDraws = DrawsOf(newImage);
    // Each half lasts 300 ms: frames at 0, 100, 200, 300.
    ASSERT_EQ(outDraws.size(), 4u);
    ASSERT_EQ(inDraws.size(), 4u);
    // The old image fades as 1 - t / 300.
    EXPECT_FLOAT_EQ(outDraws[1].alpha, 1.0f - 100.0f / 300.0f);
    EXPECT_FLOAT_EQ(outDraws[3].alpha, 0.0f);
    EXPECT_FLOAT_EQ(inDraws[0].alpha, 0.0f);
    EXPECT_FLOAT_EQ(inDraws[3].alpha, 1.0f);
}

TEST_F(TransitionFixture, FadeToNewDrawsTheOldImageOverTheNew)
{
    FrameReceiver frames(clock, 50);
    renderer.PlayTransition(TRenderer::eFadeToNew, 100, oldImage, newImage, &frames, nullptr);
    // Frames at 0, 50 and 100 draw the new image and then the old one, giving six draws; at t = 50
    // the old image's alpha is 1 - 50 / 100.
    ASSERT_EQ(renderer.draws.size(), 6u);
    EXPECT_EQ(renderer.draws[2].texture, newImage);
    EXPECT_FLOAT_EQ(renderer.draws[2].alpha, 1.0f);
    EXPECT_EQ(renderer.draws[3].texture, oldImage);
    EXPECT_FLOAT_EQ(renderer.draws[3].alpha, 0.5f);
}

TEST_F(TransitionFixture, SlidesMoveBothImagesAndAskForTheInterfaces)
{
    for (int kind : {int(TRenderer::eShiftLeft), int(TRenderer::eShiftRight)})
    {
        SCOPED_TRACE(kind);
        renderer.draws.clear();
        FrameReceiver frames(clock, 30);
        RecordingReceiver interfaces;
        renderer.PlayTransition(kind, 90, oldImage, newImage, &frames, &interfaces);
        // The previous images now belong to the transition, so new ones are made for the next
        // kind.
        oldImage = MakeImage();
        newImage = MakeImage();
        // Frames at 0, 30, 60, 90: two images each.
        ASSERT_EQ(renderer.draws.size(), 8u);
        const int sign = kind == TRenderer::eShiftLeft ? -1 : 1;
        const FakeDraw& oldAtThird = renderer.draws[2];
        const FakeDraw& newAtThird = renderer.draws[3];
        ASSERT_NE(oldAtThird.texture, newAtThird.texture);
        // The old image moves 400 × 30 / 90 = 133.3, truncated to 133.
        EXPECT_EQ(oldAtThird.destination, wxRect(sign * 133, 0, 400, 300)); // 30/90 of 400, truncated
        // The new image sits one screen width behind the old one, on the other side.
        EXPECT_EQ(newAtThird.destination, wxRect(sign * 133 - sign * 400, 0, 400, 300));
        // On the last frame the old image has moved a full screen width off.
        EXPECT_EQ(renderer.draws[6].destination.x, sign * 400);
        // One interface request is made per frame, four in all.
        EXPECT_EQ(interfaces.codes, std::vector<int>(4, kMessageDrawInterfaces));
    }
    renderer.PlayTransition(0, 0, oldImage, newImage, nullptr, nullptr);
}

TEST_F(TransitionFixture, FadesDoNotAskForTheInterfacesAndWorkWithoutReceivers)
{
    RecordingReceiver interfaces;
    // A missing frame receiver is allowed; one frame is still shown.
    renderer.PlayTransition(TRenderer::eFadeOut, 0, oldImage, newImage, nullptr, &interfaces);
    EXPECT_TRUE(interfaces.codes.empty());
    EXPECT_EQ(Frames(), 1);
}

TEST_F(TransitionFixture, MissingImagesAreNotDrawn)
{
    FrameReceiver frames(clock, 50);
    // With no images, the three frames (0, 50, 100) are still presented, but nothing is drawn.
    renderer.PlayTransition(TRenderer::eFadeToNew, 100, nullptr, nullptr, &frames, nullptr);
    EXPECT_TRUE(renderer.draws.empty());
    EXPECT_EQ(Frames(), 3);
    renderer.PlayTransition(0, 0, oldImage, newImage, nullptr, nullptr);
}

TEST_F(TransitionFixture, DurationFromGameDataIsClampedToTenSeconds)
{
    FrameReceiver frames(clock, 1000);
    // An hour is clamped to 10,000 ms; with one frame each 1000 ms that gives frames at 0..10,000,
    // 11 in all.
    renderer.PlayTransition(TRenderer::eFadeIn, 3'600'000, nullptr, newImage, &frames, nullptr);
    EXPECT_EQ(Frames(), 11); // t = 0, 1000, ..., 10000
    FrameReceiver negative(clock, 1000);
    renderer.calls.clear();
    // A negative duration behaves like 0 and shows one frame.
    renderer.PlayTransition(TRenderer::eFadeOut, -50, oldImage, nullptr, &negative, nullptr);
    EXPECT_EQ(Frames(), 1);
}

TEST_F(TransitionFixture, IrisClosesOnTheOldImageAndOpensOnTheNew)
{
    FrameReceiver frames(clock, 50);
    renderer.PlayTransition(TRenderer::eTunnelEffect, 200, oldImage, newImage, &frames, nullptr);
    // Each phase lasts 100 ms: frames at 0, 50, 100; each frame draws the image and the mask.
    ASSERT_EQ(renderer.draws.size(), 12u);
    TTexture* mask = renderer.draws[1].texture;
    EXPECT_NE(mask, oldImage);
    // The mask is a texture of its own, 128 × 128.
    EXPECT_EQ(renderer.draws[1].source, wxRect(0, 0, 128, 128));
    // Fully open: 480 wide (1.2 x 400), centred on (200, 150), clipped to the screen.
    EXPECT_EQ(renderer.draws[0].texture, oldImage);
    // The open circle is 480 across, so its left edge is 200 - 240 = -40.
    EXPECT_EQ(renderer.draws[1].destination, wxRect(200 - 240, 150 - 240, 480, 480));
    EXPECT_EQ(renderer.draws[0].source, wxRect(0, 0, 400, 300));
    EXPECT_EQ(renderer.draws[0].destination, renderer.draws[0].source);
    // Half closed: 240 wide.
    EXPECT_EQ(renderer.draws[3].destination, wxRect(80, 30, 240, 240));
    EXPECT_EQ(renderer.draws[2].destination, wxRect(80, 30, 240, 240));
    // Closed, then opening on the new image.
    EXPECT_EQ(renderer.draws[5].destination, wxRect(200, 150, 0, 0));
    // The second phase starts closed on the new image and opens again.
    EXPECT_EQ(renderer.draws[6].texture, newImage);
    EXPECT_EQ(renderer.draws[7].destination, wxRect(200, 150, 0, 0));
    EXPECT_EQ(renderer.draws[9].destination, wxRect(80, 30, 240, 240));
    EXPECT_EQ(renderer.livePages, 0) << "the mask and both images are released";
}

TEST(TRenderer, TexturePageViewDrawsAFramedPage)
{
    FakeRenderer renderer;
    TTexture* texture = nullptr;
    ASSERT_TRUE(renderer.CreateTexture(texture, nullptr, 128, 64, 4, 512, false, false));
    wxPoint position(10, 20);
    wxString text = "untouched";
    // Page 1 does not exist and -1 is out of range; both fail and leave text and position as they
    // were.
    EXPECT_FALSE(renderer.DrawTexturePage(1, position, 0xFF, 0.5f, text));
    EXPECT_FALSE(renderer.DrawTexturePage(-1, position, 0xFF, 0.5f, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(position, wxPoint(10, 20));

    // The stats line follows from 128 × 64 × 4 = 32,768 bytes (32 KB) and 12.5%, which is shown
    // truncated as 12.
    ASSERT_TRUE(renderer.DrawTexturePage(0, position, 0xFF, 0.5f, text));
    ASSERT_EQ(renderer.fills.size(), 1u);
    // The frame is one pixel larger on each side: 256 + 2 square, starting at (9, 19).
    EXPECT_EQ(renderer.fills[0].destination, wxRect(9, 19, 258, 258));
    EXPECT_EQ(renderer.fills[0].colour, 0xFF);
    EXPECT_FLOAT_EQ(renderer.fills[0].alpha, 0.5f);
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].source, wxRect(0, 0, 256, 256));
    EXPECT_EQ(renderer.draws[0].destination, wxRect(10, 20, 256, 256));
    // The position moves down by the page height, 20 + 256 = 276.
    EXPECT_EQ(position, wxPoint(10, 276));
    // 128 x 64 of 256 x 256 is an eighth; the page holds 256 KB.
    EXPECT_EQ(text, "Ratio: 12%, Memory Size: 32/256 KB, Byte/Texel: 4");

    renderer.ReleaseTexture(texture);
    EXPECT_FALSE(renderer.DrawTexturePage(0, position, 0xFF, 0.5f, text)) << "an unused page is not drawn";
}
