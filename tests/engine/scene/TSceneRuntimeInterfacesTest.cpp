// Tests of the interfaces around a scene entry: the frames drawn for a transition carry them,
// except the pictures of a sliding transition, whose every frame draws them instead.
#include "SceneRuntimeFixtures.h"

#include "ScopedClock.h"
#include "data/model/TMessage.h"
#include "data/model/TMessageReceiver.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// Counts the requests to draw the interfaces.
class TInterfaceRedraws : public TMessageReceiver
{
public:
    void HandleMessage(const TMessage& request, TMessage& reply) override
    {
        reply.code = kMessageNone;
        if (request.code == kMessageDrawInterfaces)
            ++fRequests;
    }
    int fRequests = 0;
};

class TRedrawWorld : public TSceneEngineWorld
{
public:
    TMessageReceiver* GetRedrawReceiver() override { return &fRedraws; }
    TInterfaceRedraws fRedraws;
};

TEST(TSceneRuntime, TransitionFramesDrawTheInterfacesExceptThePicturesOfASlide)
{
    const struct
    {
        int effect;
        bool fade;
        int requests;
    } cases[] = {
        {0, true, 1},  // the new scene's picture
        {1, true, 1},  // no old picture for a fade-in
        {2, true, 2},  // the old and the new picture
        {3, true, 2}, {4, true, 2}, {7, true, 2},
        {5, true, 1},  // neither picture; the one frame of the slide
        {6, true, 1},
        {5, false, 0}, // no transition: the new picture only, and it is a slide's
        {2, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " fade " << c.fade);
        ScopedClock clock;
        TGrabRenderer renderer;
        TRedrawWorld world;
        world.Game().SetInt(XN_GameFadeEffect, c.effect, false);
        world.Scene().EnterScene(world.MakeScene("Hall"), c.fade);
        EXPECT_EQ(c.requests, world.fRedraws.fRequests);
    }
}

} // namespace
