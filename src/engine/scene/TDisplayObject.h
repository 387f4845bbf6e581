// TDisplayObject: the base of everything drawn in a scene or an interface that the pointer can
// hit (scene objects, items, buttons, characters, savegame slots). It is a handle of the data
// object it shows. It carries position, polygon border, active flag, picture or animations and a
// visibility fade, and turns an event of the command state into a running action: the first of
// its actions matching the event, the command and the item starts; without a match the acting
// character comments, walks to the object, or nothing happens.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "data/files/TPerfTimer.h"
#include "data/files/TPointList.h"
#include "engine/scene/TEventResult.h"

#include <wx/gdicmn.h>

#include <vector>

class TAnimationInstanceBase;
class TObjectList;
class TRuntimeCharacterBase;
class TTextureSprite;
struct TEventRecord;
struct THitFilter;

class TDisplayObject : public TBrelloquinObject
{
public:
    TDisplayObject();
    explicit TDisplayObject(const TBrelloquinObject& object);
    TDisplayObject(const TDisplayObject&) = delete;
    TDisplayObject& operator=(const TDisplayObject&) = delete;
    // Hides the current animation without telling this object and leaves the command state.
    ~TDisplayObject() override;

    using TBrelloquinObject::GetName;

    // Matches the event against the object's actions and starts the first match.
    virtual void HandleEvent(TEventRecord& event);
    virtual bool HitTestFiltered(const wxPoint& point, const THitFilter& filter);
    // Active, and the point lies within the polygon border.
    virtual bool HitTest(const wxPoint& point);
    virtual bool IsWalkable();
    // Whether the character stands where it uses this object.
    virtual bool IsCharacterAt(TRuntimeCharacterBase& character);
    virtual void TurnCharacter(TRuntimeCharacterBase& character);
    // Sends the character to the object; the event is delivered again on arrival.
    virtual void SendCharacter(TRuntimeCharacterBase& character);
    virtual int GetDrawOrder();
    virtual void SetActive(bool active);
    virtual void SetHighlighted(bool highlighted);
    virtual void Draw();
    virtual void ShowSnoopAnimation(bool show);
    virtual void ReleaseGraphics();
    // The name shown in the action text.
    virtual void GetName(wxString& name) const;
    // The animation list tells the owner of an instance that started or went.
    virtual void OnAnimationStarted(TAnimationInstanceBase* instance);
    virtual void OnAnimationRemoved(TAnimationInstanceBase* instance, bool ended);
    // Around a savegame (characters).
    virtual void LoadState();
    virtual void SaveState();
    virtual void PreEvent(TEventRecord& event);
    // After an event: the comment, the walk and the command reset.
    virtual void PostEvent(TEventRecord& event, const TEventResult& result);
    // After every visibility step.
    virtual void ApplyVisibility();
    // The object's actions, in the order in which they are matched.
    virtual void GetActions(TObjectList& actions);
    // Takes the item of the event (a character given an item).
    virtual bool ReceiveItem(TEventRecord& event);

    const wxPoint& GetPosition() const { return fPosition; }
    const wxRect& GetBounds() const { return fBounds; }
    bool IsActive() const { return fActive; }
    TAnimationInstanceBase* GetCurrentAnimation() const { return fCurrentAnimation; }
    const std::vector<TAnimationInstanceBase*>& GetOtherAnimations() const { return fOtherAnimations; }

    // A fade to percent (clamped to 0..100) over milliseconds; 0 or less applies at once.
    void SetVisibility(int percent, int milliseconds);
    float GetVisibility() const { return fVisibility; }

    // The countdown of further scene changes the object survives, shared with its animations.
    void SetSceneCountdown(int count);
    int GetSceneCountdown() const { return fSceneCountdown; }
    void DecrementSceneCountdown();

    // The current animation moves (the scene sorts the object like a character).
    bool HasMovingAnimation() const;
    // The polygon border; a border that does not split into polygons is logged.
    void SetPolygon(const TPointList& points);

    // Sort predicate of the scene's draw list.
    static bool CompareDrawOrder(TDisplayObject* a, TDisplayObject* b);

protected:
    // One step of the visibility fade.
    void UpdateVisibility();
    // The object's own animation: a started instance of it becomes the current animation. Objects
    // of the Objects table name it in ObjectAnimation; other tables have none.
    virtual TBrelloquinObject GetOwnAnimation() const;
    // Shows the animation as the current one (none when it is empty or no animations are kept).
    void StartOwnAnimation(const TBrelloquinObject& animation);
    // Hides the current animation and forgets it.
    void HideCurrentAnimation();
    // Hides the current and every further animation, telling this object, and forgets them.
    void ReleaseAnimations();

    wxPoint fPosition;
    int fDrawOrder = -1;
    bool fNoApproach = false;
    wxRect fBounds;
    bool fActive = true;
    TTextureSprite* fSprite = nullptr;
    int fTint = -1;
    int fSceneCountdown = 0;
    bool fNoPostEvent = false;
    bool fRetryWithItem = true;
    TAnimationInstanceBase* fCurrentAnimation = nullptr;
    std::vector<TAnimationInstanceBase*> fOtherAnimations;
    float fVisibility = 1.0f;
    float fVisibilityStart = 1.0f;
    float fVisibilityTarget = 1.0f;
    int fFadeDuration = 0;
    TPerfTimer fFadeTimer;
    TPolygonList fPolygons;

private:
    // Starts the first action of the list that matches an entry of the event-type list.
    void MatchActions(const TObjectList& actions, const std::vector<int>& types, TEventRecord& event,
                      TEventResult& result);
};
