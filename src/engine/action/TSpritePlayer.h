// TSpritePlayer: plays the frames of one animation definition: which frame is due, where it is
// drawn, when a loop and the whole animation end. It is a handle of the animation's run-time
// object (table ActiveAnimations), which holds every state a savegame keeps; the animation
// instances build on it.
#pragma once

#include "data/game/kinds/world/TActiveAnimationObject.h"
#include "data/files/TPerfTimer.h"

#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <vector>

class TTextureSprite;

class TSpritePlayer : public TActiveAnimationObject
{
public:
    // Waits before a loop of an animation that loops at random times, in milliseconds.
    static constexpr int kMinRandomWait = 5000;
    static constexpr int kRandomWaitSpan = 15000;

    TSpritePlayer(TBrelloquinObject activeObject, const TBrelloquinObject& animation);
    // Deletes the frame pictures, then the run-time object.
    ~TSpritePlayer() override;
    TSpritePlayer(const TSpritePlayer&) = delete;
    TSpritePlayer& operator=(const TSpritePlayer&) = delete;

    // Whether a frame once left will not be shown again, so that its texture may go.
    virtual bool ReleaseShownFramesTest();
    // Called whenever the frame index changes, also to an index outside the frames.
    virtual void OnFrameChanged();
    virtual int GetLoops();
    virtual bool CanWaitRandomly();

    // Prepares a (re)start, reverse flipping the definition's direction, at size percent.
    void Start(bool reverse, int16_t size);
    // One step: shows the frame that is due.
    void Update();
    void FirstFrame();
    void NextFrame();
    bool IsPastEnd() const;

    void LoadFrameTextures();
    void ReleaseFrameTextures();

    // Moves the animation; a size of -1 keeps the size.
    void SetPosition(const wxPoint& position, int16_t size = -1);
    void SetSpritePosition(const wxPoint& position) const;
    wxPoint GetSpritePosition() const;

    TTextureSprite* GetCurrentSprite() const { return fCurrentSprite; }
    int GetCurrentIndex() const;
    int GetFrameCount() const { return static_cast<int>(fFrames.size()); }
    const TBrelloquinObject& GetAnimation() const { return fAnimation; }
    const TBrelloquinObject& GetAnimationObject() const { return fAnimation; }
    const TBrelloquinObject& GetOwner() const { return fOwner; }
    bool HasValidFrame() const;
    bool IsRandomReplay() const;
    bool IsLoopRandom() const;
    bool IsMoveAnimation() const;
    bool IsInactive() const;
    bool IsWaiting() const;
    bool IsEndless() const;
    bool IsItemOwner() const { return fItemOwner; }
    void SetSnoop(bool snoop);
    bool IsSnoop() const { return fSnoop; }
    void SetPaused(bool paused) { fPaused = paused; }
    bool IsPaused() const { return fPaused; }
    // Forgets the owner, so that nothing tells it of this animation any more.
    void ReleaseOwner() { fOwner.Release(true); }

protected:
    TPerfTimer& GetFrameTimer() { return fFrameTimer; }
    const TPerfTimer& GetFrameTimer() const { return fFrameTimer; }
    const std::vector<std::unique_ptr<TTextureSprite>>& GetFrames() const { return fFrames; }
    // The frame picture at the stored index, or none when the index is not a frame.
    void SelectCurrentFrame();

private:
    // The owner is the definition's parent, or the character of an outfit; true for an outfit.
    bool DeriveOwner();
    // The first and last frame to play, counted from 1.
    int64_t RangeFirst() const;
    int64_t RangeLast() const;
    void BeginLoop();
    void StartRandomWait();
    // Where the current frame is drawn: the anchor, less the centre, plus the frame's own
    // offset scaled by the size.
    wxPoint ComputeSpritePosition() const;

    TBrelloquinObject fAnimation;
    std::vector<std::unique_ptr<TTextureSprite>> fFrames;
    TTextureSprite* fCurrentSprite = nullptr;
    TBrelloquinObject fOwner;
    bool fItemOwner = false;
    bool fSnoop = false;
    bool fPaused = false;
    TPerfTimer fFrameTimer;
};
