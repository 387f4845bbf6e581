// TSceneScrolling: scrolling to a point and following a character.
#include "engine/scene/TSceneScrolling.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneRuntime.h"

namespace {

TBrelloquinObject GameObject(const TSceneEngine& engine)
{
    TBrelloquinObject game;
    if (const TBrelloquinGame* database = engine.GetGameDatabase())
        database->GetGameObject(game);
    return game;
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

wxRect TSceneScrolling::CharacterBox(TRuntimeCharacterBase& character)
{
    const wxRect frame = character.GetFrameRect();
    if (frame.IsEmpty())
        return wxRect(character.GetPosition().x, character.GetPosition().y, 0, 0);
    return frame;
}

void TSceneScrolling::StorePosition()
{
    GameObject(fEngine).SetPoint(XN_GameScrollPosition, fScene.GetScrollPosition(), false);
}

bool TSceneScrolling::UpdateScrolling()
{
    if (!fStarted) {
        fStarted = true;
        fStopwatch.Restart();
    }
    const TBrelloquinObject game = GameObject(fEngine);
    const bool scrollTo = game.GetBool(XN_GameScrollTo);
    TRuntimeCharacterBase* scrollCharacter = fEngine.GetScrollCharacter();
    TRuntimeCharacterBase* current = fEngine.GetCurrentCharacter();
    bool blocked = fScene.IsMenuActive() || !scrollCharacter;
    if (!scrollTo)
        blocked = blocked || fEngine.IsMouseAtEdge() || !IsInSceneShown(current);
    if (blocked) {
        fStopwatch.Restart();
        return false;
    }

    const TSceneRuntime::TScrollPositionF pos = fScene.GetScrollPositionF();
    const double sceneWidth = fScene.GetSceneWidth();
    const double sceneHeight = fScene.GetSceneHeight();
    const wxPoint view = fScene.GetViewSize();
    const wxPoint target = game.GetPoint(XN_GameScrollToPoint);
    const wxPoint position = scrollCharacter->GetPosition();
    const wxRect box = CharacterBox(*scrollCharacter);

    const int elapsed = fStopwatch.GetElapsed();
    const float speed = fEngine.GetScrollSpeed();
    // A speed of 0 or less still moves, so a scroll to a point always ends.
    const double step = (elapsed > kLongPauseMs || speed <= 0.0f) ? 1.0 : static_cast<double>(elapsed) * speed;
    const bool canRight = sceneWidth > pos.x + view.x;
    const bool canDown = sceneHeight > pos.y + view.y;
    bool moved = false;

    // The view clamps every position to the scroll area: a step that stays put there has ended
    // the scroll (a frame without time passed has not).
    auto moveX = [&](double x) {
        fScene.SetScrollX(static_cast<float>(x));
        return step == 0.0 || fScene.GetScrollPositionF().x != pos.x;
    };
    auto moveY = [&](double y) {
        fScene.SetScrollY(static_cast<float>(y));
        return step == 0.0 || fScene.GetScrollPositionF().y != pos.y;
    };

    if (scrollTo) {
        if (canRight && target.x > pos.x) {
            moved = moveX(pos.x + step) && target.x > fScene.GetScrollPositionF().x;
        } else if (pos.x > 0 && target.x < pos.x) {
            moved = moveX(pos.x - step) && target.x < fScene.GetScrollPositionF().x;
        }
        bool movedY = false;
        if (canDown && target.y > pos.y) {
            movedY = moveY(pos.y + step) && target.y > fScene.GetScrollPositionF().y;
        } else if (pos.y > 0 && target.y < pos.y) {
            movedY = moveY(pos.y - step) && target.y < fScene.GetScrollPositionF().y;
        }
        moved = moved || movedY;
        if (!moved) {
            game.SetBool(XN_GameScrollTo, false, false);
            fScene.SetScrollOnEdges(fScene.GetSceneObject().GetBool(XN_SceneScrollOnEdges));
        }
    } else if (game.GetBool(XN_GameScrollCenterCharacter)) {
        const int dir = scrollCharacter->GetInt(XN_CharacterDirection);
        const int hd = game.GetInt(XN_GameHorizontalScrollDistance);
        const int vd = game.GetInt(XN_GameVerticalScrollDistance);
        const bool walking = scrollCharacter->IsWalking();
        const int right = box.x + box.width - 1;
        const int bottom = box.y + box.height - 1;
        int horizontal = game.GetInt(XN_GameScrollDirectionHorizontal);
        int vertical = game.GetInt(XN_GameScrollDirectionVertical);

        if (horizontal == eScrollStill) {
            if (canRight && right + hd - pos.x > view.x && (dir <= 90 || dir >= 270))
                horizontal = eScrollRight;
            else if (pos.x > 0 && box.x - hd - pos.x < 0 && dir >= 90 && dir <= 270)
                horizontal = eScrollLeft;
        } else if (horizontal == eScrollRight) {
            if (dir > 90 && dir < 270 && walking)
                horizontal = eScrollStill;
        } else if ((dir < 90 || dir > 270) && walking) {
            horizontal = eScrollStill;
        }

        if (vertical == eScrollStill) {
            if (pos.y > 0 && box.y - vd - pos.y < 0 && dir <= 180)
                vertical = eScrollUp;
            else if (canDown && bottom + vd - pos.y > view.y && dir >= 180)
                vertical = eScrollDown;
        } else if (vertical == eScrollUp) {
            if (dir > 180 && dir < 360 && walking)
                vertical = eScrollStill;
        } else if (dir > 0 && dir < 180 && walking) {
            vertical = eScrollStill;
        }

        const int halfWidth = view.x >> 1;
        const int halfHeight = view.y >> 1;
        if (horizontal == eScrollLeft) {
            if (pos.x > 0 && position.x - halfWidth - pos.x < 0 && moveX(pos.x - step))
                moved = true;
            else
                horizontal = eScrollStill;
        } else if (horizontal == eScrollRight) {
            if (canRight && position.x + halfWidth - pos.x > view.x && moveX(pos.x + step))
                moved = true;
            else
                horizontal = eScrollStill;
        }
        const int middle = (box.y + bottom) >> 1;
        if (vertical == eScrollUp) {
            if (pos.y > 0 && middle - halfHeight - pos.y < 0 && moveY(pos.y - step))
                moved = true;
            else
                vertical = eScrollStill;
        } else if (vertical == eScrollDown) {
            if (canDown && middle + halfHeight - pos.y > view.y && moveY(pos.y + step))
                moved = true;
            else
                vertical = eScrollStill;
        }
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
    const TBrelloquinObject game = GameObject(fEngine);
    if (fScene.IsMenuActive() || !scrollCharacter || character.IsEmpty() ||
        character != game.GetLink(XN_GameScrollCharacter) || !game.GetBool(XN_GameScrollCenterCharacter) ||
        !IsInSceneShown(scrollCharacter))
        return;
    const TSceneRuntime::TScrollPositionF pos = fScene.GetScrollPositionF();
    const wxPoint view = fScene.GetViewSize();
    const wxRect box = CharacterBox(*scrollCharacter);
    const int hd = game.GetInt(XN_GameHorizontalScrollDistance);
    const int vd = game.GetInt(XN_GameVerticalScrollDistance);
    const int right = box.x + box.width - 1;
    const int bottom = box.y + box.height - 1;
    if (fScene.GetSceneWidth() > pos.x + view.x && right + hd - pos.x > view.x)
        game.SetInt(XN_GameScrollDirectionHorizontal, eScrollRight, false);
    else if (pos.x > 0 && box.x - hd - pos.x < 0)
        game.SetInt(XN_GameScrollDirectionHorizontal, eScrollLeft, false);
    if (pos.y > 0 && box.y - vd - pos.y < 0)
        game.SetInt(XN_GameScrollDirectionVertical, eScrollUp, false);
    else if (fScene.GetSceneHeight() > pos.y + view.y && bottom + vd - pos.y > view.y)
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
    const TBrelloquinObject game = GameObject(fEngine);
    game.SetInt(XN_GameScrollDirectionHorizontal, eScrollStill, false);
    game.SetInt(XN_GameScrollDirectionVertical, eScrollStill, false);
    StorePosition();
}

void TSceneScrolling::ScrollToPoint()
{
    const TBrelloquinObject game = GameObject(fEngine);
    const wxPoint target = game.GetPoint(XN_GameScrollToPoint);
    fScene.SetScrollX(static_cast<float>(target.x));
    fScene.SetScrollY(static_cast<float>(target.y));
    StorePosition();
    if (game.GetBool(XN_GameScrollCenterCharacter))
        CenterOnCharacter();
    game.SetBool(XN_GameScrollTo, false, false);
}
