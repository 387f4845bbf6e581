// TRuntimeButton: the base of the buttons of a run-time interface: an active (highlighted) and an
// inactive picture, an optional animation shown while the button is shown, a click polygon and the
// button's actions. A button needs no walk and no comment or command reset after its events, and a
// click with an item does not fall back to the item's actions.
#pragma once

#include "engine/scene/TDisplayObject.h"
#include "render/gl/TTextureSprite.h"

class TRuntimeButton : public TDisplayObject
{
public:
    // Shown when its condition (true when there is none) differs from its negate flag.
    explicit TRuntimeButton(const TBrelloquinObject& button);
    ~TRuntimeButton() override;

    // Showing starts ButtonAnimation anew; hiding stops it and gives the pictures' textures back.
    void SetActive(bool active) override;
    // Draws the active picture while highlighted, the inactive one otherwise.
    void SetHighlighted(bool highlighted) override;
    // Gives the textures back, hides every animation of the button and hides the button.
    void ReleaseGraphics() override;
    // ButtonActions, by order.
    void GetActions(TObjectList& actions) override;

    TTextureSprite& GetActivePicture() { return fActivePicture; }
    TTextureSprite& GetInactivePicture() { return fInactivePicture; }
    // The picture drawn when there is no animation.
    const TTextureSprite* GetCurrentPicture() const { return fSprite; }

protected:
    // ButtonAnimation: its started instance becomes the current animation; any other is drawn on top.
    TBrelloquinObject GetOwnAnimation() const override;

private:
    TTextureSprite fActivePicture;
    TTextureSprite fInactivePicture;
};
