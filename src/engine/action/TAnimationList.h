// TAnimationList: the one process-wide list of animation instances, shown and preloaded together:
// showing, hiding, preloading and unloading animations, the two-pass update, scene changes,
// pausing, savegames, and the debug console's views of the list.
#pragma once

#include "engine/action/TAnimationInstance.h"
#include "engine/scene/TAnimationService.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBrelloquinObject;
class TObjectList;

class TAnimationList : public TAnimationService
{
public:
    // The process-wide list.
    static TAnimationList& Get();

    ~TAnimationList() override;

    TAnimationInstance* ShowAnimation(const TBrelloquinObject& animation, bool reverse, int16_t size,
                                      bool snoop) override;
    void HideAnimation(const TBrelloquinObject& animation, bool notifyOwner) override;
    void HideAnimationInstance(TAnimationInstanceBase* instance, bool notifyOwner) override;
    void PreloadAnimation(const TBrelloquinObject& animation, bool loadTextures) override;
    void UnloadAnimation(const TBrelloquinObject& animation) override;
    TAnimationInstanceBase* FindInstance(const TBrelloquinObject& animation) const override
    {
        return FindAnimationInstance(animation);
    }
    // Whether the animation has a listed instance that is active.
    bool IsAnimationActive(const TBrelloquinObject& animation) const;
    TAnimationInstance* FindAnimationInstance(const TBrelloquinObject& animation, bool snoop = false) const;
    TAnimationInstance* FindActiveInstanceOfOwner(const TBrelloquinObject& owner) const;

    // Pass 1 steps the active instances (an instance shown meanwhile is stepped too; one removed
    // meanwhile is only marked); pass 2 deletes the ended and the marked ones.
    void UpdateAnimations() override;
    void PurgeSceneAnimations() override;
    void PauseAllAnimations() override;
    void ResumeAllAnimations() override;
    void RestartOwnerAnimations(TDisplayObject& owner) override;
    void DeactivateSnoopAnimations() override;
    void SaveAnimations() override;
    void LoadAnimations() override;
    void DeleteAllAnimations() override;

    // The console's views.
    void FindSceneAnimation(const TBrelloquinObject& scene, const wxString& name, TBrelloquinObject& found) const;
    void FindObjectAnimation(const TBrelloquinObject& scene, const wxString& objectName,
                             const wxString& animationName, TBrelloquinObject& found) const;
    void FindCharacterAnimation(const TBrelloquinObject& character, const wxString& name,
                                TBrelloquinObject& found) const;
    void FindAnimationInstanceByName(const wxString& name, TBrelloquinObject& found) const;
    void FindAnimationInstanceById(int id, TBrelloquinObject& found) const;
    void ListAnimationInstances(TObjectList& list) const;
    int GetAnimationCount() const;
    void PrintAnimations(wxArrayString& lines) const;
    void PrintAnimationDetails(const TAnimationInstance& instance, wxArrayString& lines) const;
    // Draws the instance at index into a 256-pixel box at position (which moves down by 256) and
    // adds its details.
    void DrawAnimationDetails(int index, wxPoint& position, int colour, float alpha, wxArrayString& lines,
                              bool showFirstFrame) const;
    int64_t GetAnimationsMemory() const;
    // The memory line's figure: bytes up to 9999, kilobytes up to 9999999, else megabytes.
    static wxString FormatMemory(int64_t bytes);

private:
    struct TEntry
    {
        std::unique_ptr<TAnimationInstance> instance;
        // Removed during pass 1 of the update; deleted in its pass 2.
        bool removed = false;
    };

    TAnimationList() = default;
    TEntry* FindEntry(const TAnimationInstance* instance);
    void RemoveAnimationInstance(TEntry& entry, const TBrelloquinObject& animation, bool notifyOwner);
    // Takes the entries out of the list, then deletes them: a deletion may reach the list.
    void DeleteWhere(const std::function<bool(TEntry&)>& doomed);
    TAnimationInstance* Append(std::unique_ptr<TAnimationInstance> instance);

    std::vector<TEntry> fEntries;
    bool fUpdating = false;
};
