// TSceneObject: an object placed in the scene shown: position, draw order, polygon border,
// parallax scroll factor, particle effect, snoop (hotspot) animation, and an activity that follows
// the object's condition tree as its variable conditions change.
#pragma once

#include "data/model/TFieldListener.h"
#include "engine/scene/TObjectDisplay.h"
#include "render/gl/TGameParticleSystem.h"

#include <vector>

class TSceneRuntime;

class TSceneObject : public TObjectDisplay
{
public:
    // scene (may be null) gives the brightness, the snoop opacity and the scroll position.
    TSceneObject(const TBrelloquinObject& object, TSceneRuntime* scene);
    ~TSceneObject() override;

    bool HitTestFiltered(const wxPoint& point, const THitFilter& filter) override;
    bool IsWalkable() override;
    void TurnCharacter(TRuntimeCharacterBase& character) override;
    // Loads the particle effect when switched on; the own animation takes the parallax.
    void SetActive(bool active) override;
    void Draw() override;
    void ShowSnoopAnimation(bool show) override;

    // The point moved by the parallax of the scroll position (hit tests and the snoop animation).
    wxPoint ParallaxShift(const wxPoint& scroll) const;
    bool HasParticles() const { return fHasParticles; }
    const TGameParticleSystem& GetParticles() const { return fParticles; }
    // The variable conditions observed.
    const std::vector<TBrelloquinObject>& GetObservedConditions() const { return fConditions; }

private:
    class TListener : public TFieldListener
    {
    public:
        explicit TListener(TSceneObject& owner)
            : fOwner(owner)
        {
        }
        void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;

    private:
        TSceneObject& fOwner;
    };

    void OnFieldChanged(int fieldId);
    void ReadScrollFactor();
    bool EvaluateCondition() const;
    void CollectConditions(const TBrelloquinObject& condition, std::vector<TBrelloquinObject>& stack);
    void ReleaseConditions();

    TSceneRuntime* fScene;
    bool fHasScrollFactor = false;
    int fScrollOffsetX = 0;
    int fScrollOffsetY = 0;
    bool fHasParticles = false;
    TGameParticleSystem fParticles;
    TPerfTimer fParticleTimer;
    TListener fListener;
    std::vector<TBrelloquinObject> fConditions;
};
