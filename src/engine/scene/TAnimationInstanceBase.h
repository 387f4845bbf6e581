// TAnimationInstanceBase: one animation shown by the animation list, as the engine sees it: drawn
// by its owner's display object, placed, scrolled and kept across scene changes. The animation
// room's instances implement it; the engine never creates or deletes one.
#pragma once

#include <wx/gdicmn.h>

class TBrelloquinObject;
class TTextureSprite;

class TAnimationInstanceBase
{
public:
    virtual ~TAnimationInstanceBase() = default;

    // Draws the current frame picture at its position and size (colour -1: untinted).
    virtual void Draw(float alpha, int colour) = 0;
    // The current frame index lies within the frame pictures.
    virtual bool HasValidFrame() const = 0;
    // The frame picture to draw now, or null.
    virtual TTextureSprite* GetCurrentSprite() const = 0;
    // The scaled size of the current frame picture; (0, 0) without a valid frame.
    virtual wxSize GetFrameSize() const = 0;
    // The animation definition's AnimationCenter: the point of a frame that lies at the position.
    virtual wxPoint GetCenter() const = 0;

    // The animation definition (an Animations object) the instance plays.
    virtual const TBrelloquinObject& GetAnimationObject() const = 0;

    // Moves the animation's anchor; size -1 keeps the size.
    virtual void SetPosition(const wxPoint& position, int size) = 0;
    // Where the current frame is drawn.
    virtual void SetSpritePosition(const wxPoint& position) = 0;
    virtual wxPoint GetSpritePosition() const = 0;

    // Parallax of every frame picture, in percent minus 100.
    virtual void SetScrollFactor(int x, int y) = 0;
    // Scene changes the instance survives although a scene change would remove it.
    virtual void SetSceneCountdown(int count) = 0;

    // The definition's AnimationMove: the owner is sorted like a character.
    virtual bool IsMoveAnimation() const = 0;
    // A snoop highlight of a scene object, which has no owner.
    virtual bool IsSnoop() const = 0;

    // Gives back the textures of every frame picture (they load again when drawn).
    virtual void ReleaseFrameTextures() = 0;
};
