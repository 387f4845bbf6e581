// TSceneScrolling: scrolling to a point and following a character.
#include "engine/scene/TSceneScrolling.h"

#include "data/files/GameXMLNames.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneRuntime.h"

namespace {

// The view as one frame's scrolling finds it, and how far it may move in that frame.
struct TScrollFrame
{
    TSceneRuntime::TScrollPositionF pos;
    wxPoint view;
    // The scene reaches past the view's right (bottom) edge.
    bool canRight;
    bool canDown;
    double step;
};

TScrollFrame ScrollFrameOf(const TSceneRuntime& scene, double step)
{
    const TSceneRuntime::TScrollPositionF pos = scene.GetScrollPositionF();
    const wxPoint view = scene.GetViewSize();
    const double sceneWidth = scene.GetSceneWidth();
    const double sceneHeight = scene.GetSceneHeight();
    return {pos, view, sceneWidth > pos.x + view.x, sceneHeight > pos.y + view.y, step};
}

// The character's frame rectangle, or an empty one at its position.
wxRect CharacterBox(TRuntimeCharacterBase& character)
{
    const wxRect frame = character.GetFrameRect();
    if (frame.IsEmpty())
        return wxRect(character.GetPosition().x, character.GetPosition().y, 0, 0);
    return frame;
}

// The character's box comes within the scroll distance of a view edge, and the view can move there.
bool NearRightEdge(const TScrollFrame& frame, const wxRect& box, int distance)
{
    const int right = box.x + box.width - 1;
    return frame.canRight && right + distance - frame.pos.x > frame.view.x;
}

bool NearLeftEdge(const TScrollFrame& frame, const wxRect& box, int distance)
{
    return frame.pos.x > 0 && box.x - distance - frame.pos.x < 0;
}

bool NearTopEdge(const TScrollFrame& frame, const wxRect& box, int distance)
{
    return frame.pos.y > 0 && box.y - distance - frame.pos.y < 0;
}

bool NearBottomEdge(const TScrollFrame& frame, const wxRect& box, int distance)
{
    const int bottom = box.y + box.height - 1;
    return frame.canDown && bottom + distance - frame.pos.y > frame.view.y;
}

// The view clamps every position to the scroll area: a step that stays put there has ended the
// scroll (a frame without time passed has not).
bool MoveViewX(TSceneRuntime& scene, const TScrollFrame& frame, double x)
{
    scene.SetScrollX(static_cast<float>(x));
    return frame.step == 0.0 || scene.GetScrollPositionF().x != frame.pos.x;
}

bool MoveViewY(TSceneRuntime& scene, const TScrollFrame& frame, double y)
{
    scene.SetScrollY(static_cast<float>(y));
    return frame.step == 0.0 || scene.GetScrollPositionF().y != frame.pos.y;
}

// One step towards the target on each axis; whether the view moved and has further to go.
bool StepTowardsPoint(TSceneRuntime& scene, const TScrollFrame& frame, const wxPoint& target)
{
    const TSceneRuntime::TScrollPositionF& pos = frame.pos;
    bool movedX = false;
    if (frame.canRight && target.x > pos.x)
        movedX = MoveViewX(scene, frame, pos.x + frame.step) && target.x > scene.GetScrollPositionF().x;
    else if (pos.x > 0 && target.x < pos.x)
        movedX = MoveViewX(scene, frame, pos.x - frame.step) && target.x < scene.GetScrollPositionF().x;
    bool movedY = false;
    if (frame.canDown && target.y > pos.y)
        movedY = MoveViewY(scene, frame, pos.y + frame.step) && target.y > scene.GetScrollPositionF().y;
    else if (pos.y > 0 && target.y < pos.y)
        movedY = MoveViewY(scene, frame, pos.y - frame.step) && target.y < scene.GetScrollPositionF().y;
    return movedX || movedY;
}

// Following starts on an axis when the character comes near a view edge facing it (dir in
// degrees), and stops when the character walks the other way.
int FollowHorizontally(int horizontal, const TScrollFrame& frame, const wxRect& box, int distance, int dir,
                       bool walking)
{
    if (horizontal == TSceneScrolling::eScrollStill) {
        if (NearRightEdge(frame, box, distance) && (dir <= 90 || dir >= 270))
            return TSceneScrolling::eScrollRight;
        if (NearLeftEdge(frame, box, distance) && dir >= 90 && dir <= 270)
            return TSceneScrolling::eScrollLeft;
    } else if (horizontal == TSceneScrolling::eScrollRight) {
        if (dir > 90 && dir < 270 && walking)
            return TSceneScrolling::eScrollStill;
    } else if ((dir < 90 || dir > 270) && walking) {
        return TSceneScrolling::eScrollStill;
    }
    return horizontal;
}

int FollowVertically(int vertical, const TScrollFrame& frame, const wxRect& box, int distance, int dir, bool walking)
{
    if (vertical == TSceneScrolling::eScrollStill) {
        if (NearTopEdge(frame, box, distance) && dir <= 180)
            return TSceneScrolling::eScrollUp;
        if (NearBottomEdge(frame, box, distance) && dir >= 180)
            return TSceneScrolling::eScrollDown;
    } else if (vertical == TSceneScrolling::eScrollUp) {
        if (dir > 180 && dir < 360 && walking)
            return TSceneScrolling::eScrollStill;
    } else if (dir > 0 && dir < 180 && walking) {
        return TSceneScrolling::eScrollStill;
    }
    return vertical;
}

// One step after the character on each axis that follows it, until the character's point (its
// box's middle height) is back within half a view; an axis that cannot move any more stops.
// Whether the view moved.
bool MoveAfterCharacter(TSceneRuntime& scene, const TScrollFrame& frame, const wxPoint& position, const wxRect& box,
                        int& horizontal, int& vertical)
{
    const TSceneRuntime::TScrollPositionF& pos = frame.pos;
    const int halfWidth = frame.view.x >> 1;
    const int halfHeight = frame.view.y >> 1;
    bool moved = false;
    if (horizontal == TSceneScrolling::eScrollLeft) {
        if (pos.x > 0 && position.x - halfWidth - pos.x < 0 && MoveViewX(scene, frame, pos.x - frame.step))
            moved = true;
        else
            horizontal = TSceneScrolling::eScrollStill;
    } else if (horizontal == TSceneScrolling::eScrollRight) {
        if (frame.canRight && position.x + halfWidth - pos.x > frame.view.x &&
            MoveViewX(scene, frame, pos.x + frame.step))
            moved = true;
        else
            horizontal = TSceneScrolling::eScrollStill;
    }
    const int middle = (box.y + (box.y + box.height - 1)) >> 1;
    if (vertical == TSceneScrolling::eScrollUp) {
        if (pos.y > 0 && middle - halfHeight - pos.y < 0 && MoveViewY(scene, frame, pos.y - frame.step))
            moved = true;
        else
            vertical = TSceneScrolling::eScrollStill;
    } else if (vertical == TSceneScrolling::eScrollDown) {
        if (frame.canDown && middle + halfHeight - pos.y > frame.view.y && MoveViewY(scene, frame, pos.y + frame.step))
            moved = true;
        else
            vertical = TSceneScrolling::eScrollStill;
    }
    return moved;
}

} // namespace

TSceneScrolling::TSceneScrolling(TSceneEngine& engine, TSceneRuntime& scene)
    : fEngine(engine)
    , fScene(scene)
{
}

bool TSceneScrolling::IsInSceneShown(const TRuntimeCharacterBase* character) const
{
    return character && character->GetLink(XN_CharacterScene) == fScene.GetSceneObject();
}

void TSceneScrolling::StorePosition()
{
    fEngine.GameObject().SetPoint(XN_GameScrollPosition, fScene.GetScrollPosition(), false);
}

bool TSceneScrolling::IsBlocked(bool scrollTo, const TRuntimeCharacterBase* scrollCharacter) const
{
    // A scroll to a point goes on while the pointer is at an edge or the player's character is
    // elsewhere; following does not.
    if (fScene.IsMenuActive() || !scrollCharacter)
        return true;
    return !scrollTo && (fEngine.IsMouseAtEdge() || !IsInSceneShown(fEngine.GetCurrentCharacter()));
}

double TSceneScrolling::StepOfFrame() const
{
    const int elapsed = fStopwatch.GetElapsed();
    const float speed = fEngine.GetScrollSpeed();
    // A speed of 0 or less still moves, so a scroll to a point always ends.
    return (elapsed > kLongPauseMs || speed <= 0.0f) ? 1.0 : static_cast<double>(elapsed) * speed;
}

bool TSceneScrolling::UpdateScrolling()
{
    if (!fStarted) {
        fStarted = true;
        fStopwatch.Restart();
    }
    const TBrelloquinObject game = fEngine.GameObject();
    const bool scrollTo = game.GetBool(XN_GameScrollTo);
    TRuntimeCharacterBase* scrollCharacter = fEngine.GetScrollCharacter();
    if (IsBlocked(scrollTo, scrollCharacter)) {
        fStopwatch.Restart();
        return false;
    }

    const TScrollFrame frame = ScrollFrameOf(fScene, StepOfFrame());
    // Read in every frame that scrolls, whichever way it scrolls.
    const wxRect box = CharacterBox(*scrollCharacter);
    bool moved = false;
    if (scrollTo) {
        moved = StepTowardsPoint(fScene, frame, game.GetPoint(XN_GameScrollToPoint));
        if (!moved) {
            game.SetBool(XN_GameScrollTo, false, false);
            fScene.SetScrollOnEdges(fScene.GetSceneObject().GetBool(XN_SceneScrollOnEdges));
        }
    } else if (game.GetBool(XN_GameScrollCenterCharacter)) {
        const int dir = scrollCharacter->GetInt(XN_CharacterDirection);
        const bool walking = scrollCharacter->IsWalking();
        int horizontal = FollowHorizontally(game.GetInt(XN_GameScrollDirectionHorizontal), frame, box,
                                            game.GetInt(XN_GameHorizontalScrollDistance), dir, walking);
        int vertical = FollowVertically(game.GetInt(XN_GameScrollDirectionVertical), frame, box,
                                        game.GetInt(XN_GameVerticalScrollDistance), dir, walking);
        moved = MoveAfterCharacter(fScene, frame, scrollCharacter->GetPosition(), box, horizontal, vertical);
        game.SetInt(XN_GameScrollDirectionHorizontal, horizontal, false);
        game.SetInt(XN_GameScrollDirectionVertical, vertical, false);
    }
    StorePosition();
    fStopwatch.Restart();
    return moved;
}

void TSceneScrolling::KeepCharacterInView(const TBrelloquinObject& character)
{
    TRuntimeCharacterBase* scrollCharacter = fEngine.GetScrollCharacter();
    const TBrelloquinObject game = fEngine.GameObject();
    if (fScene.IsMenuActive() || !scrollCharacter || character.IsEmpty() ||
        character != game.GetLink(XN_GameScrollCharacter) || !game.GetBool(XN_GameScrollCenterCharacter) ||
        !IsInSceneShown(scrollCharacter))
        return;
    const TScrollFrame frame = ScrollFrameOf(fScene, 0.0);
    const wxRect box = CharacterBox(*scrollCharacter);
    const int hd = game.GetInt(XN_GameHorizontalScrollDistance);
    const int vd = game.GetInt(XN_GameVerticalScrollDistance);
    if (NearRightEdge(frame, box, hd))
        game.SetInt(XN_GameScrollDirectionHorizontal, eScrollRight, false);
    else if (NearLeftEdge(frame, box, hd))
        game.SetInt(XN_GameScrollDirectionHorizontal, eScrollLeft, false);
    if (NearTopEdge(frame, box, vd))
        game.SetInt(XN_GameScrollDirectionVertical, eScrollUp, false);
    else if (NearBottomEdge(frame, box, vd))
        game.SetInt(XN_GameScrollDirectionVertical, eScrollDown, false);
}

void TSceneScrolling::CenterOnCharacter()
{
    TRuntimeCharacterBase* current = fEngine.GetCurrentCharacter();
    if (!IsInSceneShown(current))
        return;
    const wxPoint position = current->GetPosition();
    const wxPoint view = fScene.GetViewSize();
    if (position != wxPoint(-1, -1)) {
        fScene.SetScrollX(static_cast<float>(position.x - (view.x >> 1)));
        fScene.SetScrollY(static_cast<float>(position.y - (current->GetSpriteSize().y >> 1) - (view.y >> 1)));
    }
    const TBrelloquinObject game = fEngine.GameObject();
    game.SetInt(XN_GameScrollDirectionHorizontal, eScrollStill, false);
    game.SetInt(XN_GameScrollDirectionVertical, eScrollStill, false);
    StorePosition();
}

void TSceneScrolling::ScrollToPoint()
{
    const TBrelloquinObject game = fEngine.GameObject();
    const wxPoint target = game.GetPoint(XN_GameScrollToPoint);
    fScene.SetScrollX(static_cast<float>(target.x));
    fScene.SetScrollY(static_cast<float>(target.y));
    StorePosition();
    if (game.GetBool(XN_GameScrollCenterCharacter))
        CenterOnCharacter();
    game.SetBool(XN_GameScrollTo, false, false);
}
