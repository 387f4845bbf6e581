// TAnimationInstance: an animation of the animation list: the sprite player of one definition with
// its frame objects (sounds and actions played at frames), the scene changes it survives, and the
// engine's view of it. A preloaded animation is one of these; a shown one is a TActiveAnimation.
#pragma once

#include "data/model/TFieldListener.h"
#include "data/model/TObjectList.h"
#include "engine/action/TSpritePlayer.h"
#include "engine/scene/TAnimationInstanceBase.h"

class TAnimationInstance : public TSpritePlayer, public TAnimationInstanceBase
{
public:
    TAnimationInstance(TBrelloquinObject activeObject, const TBrelloquinObject& animation);
    // Tells the owner that the animation went, then the run-time object goes.
    ~TAnimationInstance() override;

    bool ReleaseShownFramesTest() override;
    // Plays the sounds and starts the actions of the frame objects of the new frame.
    void OnFrameChanged() override;
    bool CanWaitRandomly() override { return true; }

    // The engine's view.
    void Draw(float alpha, int colour) override;
    bool HasValidFrame() const override { return TSpritePlayer::HasValidFrame(); }
    TTextureSprite* GetCurrentSprite() const override { return TSpritePlayer::GetCurrentSprite(); }
    wxSize GetFrameSize() const override;
    wxPoint GetCenter() const override;
    const TBrelloquinObject& GetAnimationObject() const override { return TSpritePlayer::GetAnimationObject(); }
    void SetPosition(const wxPoint& position, int size) override;
    void SetSpritePosition(const wxPoint& position) override { TSpritePlayer::SetSpritePosition(position); }
    wxPoint GetSpritePosition() const override { return TSpritePlayer::GetSpritePosition(); }
    void SetScrollFactor(int x, int y) override;
    void SetSceneCountdown(int count) override { fSceneCountdown = count; }
    bool IsMoveAnimation() const override { return TSpritePlayer::IsMoveAnimation(); }
    bool IsSnoop() const override { return TSpritePlayer::IsSnoop(); }
    void ReleaseFrameTextures() override { TSpritePlayer::ReleaseFrameTextures(); }

    int GetSceneCountdown() const { return fSceneCountdown; }
    bool IsPreloaded() const;
    // Ends a pause; the paused time does not count for the frame timer.
    void Resume();
    // Tells the owner's display object that the animation ended (or went, ended false).
    void NotifyOwnerRemoved(bool ended);
    // Savegames: the elapsed time of the current frame goes into AnimationCalledTime and back.
    void StoreTimer();
    void RestoreTimer();
    // The texture bytes of all frame pictures.
    int64_t GetTextureBytes() const;
    // The frame picture at index, or null.
    TTextureSprite* GetFramePicture(int index) const;

protected:
    // A write with notification to the run-time object, by whatever wrote it (an action part, a
    // script, the console): the frame range is kept within the frame pictures.
    virtual void OnFieldChanged(int fieldId);

private:
    struct TListener : TFieldListener
    {
        explicit TListener(TAnimationInstance& owner)
            : fOwner(owner)
        {
        }
        void OnFieldChanged(int, int fieldId, const TBrelloquinObject*) override { fOwner.OnFieldChanged(fieldId); }
        TAnimationInstance& fOwner;
    };

    TObjectList fFrameObjects;
    int fSceneCountdown = 0;
    TListener fListener{*this};
};
