// TAnimationList: the animation list and its operations.
#include "engine/action/TAnimationList.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActionList.h"
#include "engine/action/TActiveAnimation.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TraceFlags.h"
#include "render/gl/TRenderer.h"
#include "render/gl/TTextureSprite.h"

#include <wx/log.h>

#include <algorithm>

namespace {

// The box of the console's animation view, in pixels.
constexpr int kDetailBox = 256;

bool TracingAnimations()
{
    return IsTraceOn(eTraceAnimation);
}

// The format must take the object's name and then its integer id, in that order.
void Trace(const char* format, const TBrelloquinObject& object)
{
    if (TracingAnimations())
        wxLogMessage(format, object.GetName(), object.GetId().fObjectId);
}

// A new run-time object of table ActiveAnimations linked to the animation.
TBrelloquinObject CreateRunTimeObject(const TBrelloquinObject& animation)
{
    // Without a database the record stays empty, and the callers then give up.
    TBrelloquinObject record;
    if (TBrelloquin* database = animation.GetDatabase())
        database->CreateSaveGameObject(record, eActiveAnimations, animation);
    return record;
}

// A label for the console, taken from the parent's table and, for outfits, from the list that
// holds the animation.
const char* AnimationType(const TBrelloquinObject& animation)
{
    TBrelloquinObject parent;
    animation.GetParent(parent);
    if (parent.IsEmpty())
        return "Unknown";
    switch (parent.GetId().fTableId) {
    case eObjects:
        return parent.GetBool(XN_ObjectIsItem) ? "Item Animation" : "Object Animation";
    case eOutfits:
        switch (animation.GetParentFieldId()) {
        case XN_OutfitWalkAnimations: return "Walk Animation";
        case XN_OutfitTalkAnimations: return "Talk Animation";
        case XN_OutfitRandomAnimations: return "Random Animation";
        case XN_OutfitStandingAnimations: return "Standing Animation";
        case XN_OutfitCharacterAnimations: return "Character Animation";
        default: return "Undefined Outfit Animation";
        }
    case eCursors:
        return "Cursor Animation";
    default:
        return "Unknown";
    }
}

const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

} // namespace

TAnimationList& TAnimationList::Get()
{
    // A function-local static, built on first use and shared by every caller.
    static TAnimationList list;
    return list;
}

TAnimationList::~TAnimationList() = default;

// New entries start as not removed. The returned pointer stays owned by the list.
TAnimationInstance* TAnimationList::Append(std::unique_ptr<TAnimationInstance> instance)
{
    fEntries.push_back({std::move(instance), false});
    return fEntries.back().instance.get();
}

TAnimationInstance* TAnimationList::FindAnimationInstance(const TBrelloquinObject& animation, bool snoop) const
{
    // Removed entries are skipped, and the first match wins. With snoop true only a snoop instance
    // matches; with false an instance of any kind matches, snoop ones included.
    for (const TEntry& entry : fEntries)
        if (!entry.removed && (!snoop || entry.instance->IsSnoop()) && entry.instance->GetAnimation() == animation)
            return entry.instance.get();
    return nullptr;
}

// Entries are matched by pointer identity, not by animation.
TAnimationList::TEntry* TAnimationList::FindEntry(const TAnimationInstance* instance)
{
    for (TEntry& entry : fEntries)
        if (!entry.removed && entry.instance.get() == instance)
            return &entry;
    return nullptr;
}

TAnimationInstance* TAnimationList::ShowAnimation(const TBrelloquinObject& animation, bool reverse, int16_t size,
                                                  bool snoop)
{
    if (animation.IsEmpty())
        return nullptr;
    // A definition with no sprites is never shown.
    if (animation.GetListLength(XN_AnimationSprites) <= 0) {
        Trace("Animation has no frames: \"%s\" (Id: %d)", animation);
        return nullptr;
    }
    // With an instance already there, a snoop request reuses it as it is, and a preloaded inactive
    // one is started in place; any other request finds it running and returns null instead of
    // making a second instance.
    if (TAnimationInstance* found = FindAnimationInstance(animation, snoop)) {
        if (snoop)
            return found;
        if (found->IsPreloaded() && found->IsInactive()) {
            Trace("showing preloaded animation: \"%s\" (Id: %d)", animation);
            // The same steps TActiveAnimation takes when AnimationActive is set.
            found->Start(reverse, size);
            found->Update();
            found->SetSceneCountdown(0);
            return found;
        }
        Trace("Animation is already running: \"%s\" (Id: %d)", animation);
        return nullptr;
    }
    Trace("Animation added: \"%s\" (Id: %d)", animation);
    // A new instance gets its own run-time record and is a TActiveAnimation, so later writes of
    // AnimationActive restart it. It is started before its textures load and before the first
    // step.
    const TBrelloquinObject record = CreateRunTimeObject(animation);
    if (record.IsEmpty())
        return nullptr;
    auto instance = std::make_unique<TActiveAnimation>(record, animation);
    instance->SetSnoop(snoop);
    instance->Start(reverse, size);
    instance->LoadFrameTextures();
    instance->Update();
    return Append(std::move(instance));
}

void TAnimationList::HideAnimation(const TBrelloquinObject& animation, bool notifyOwner)
{
    // Finds the first non-removed instance of any kind, snoop ones included.
    TAnimationInstance* found = FindAnimationInstance(animation);
    TEntry* entry = found ? FindEntry(found) : nullptr;
    if (!entry) {
        Trace("Cannot hide animation \"%s\" (Id: %d) because it is not running.", animation);
        return;
    }
    RemoveAnimationInstance(*entry, animation, notifyOwner);
}

void TAnimationList::HideAnimationInstance(TAnimationInstanceBase* instance, bool notifyOwner)
{
    for (TEntry& entry : fEntries)
        if (!entry.removed && static_cast<TAnimationInstanceBase*>(entry.instance.get()) == instance) {
            const TBrelloquinObject animation(entry.instance->GetAnimation());
            RemoveAnimationInstance(entry, animation, notifyOwner);
            return;
        }
    if (instance)
        Trace("Cannot hide animation \"%s\" (Id: %d) because it is not running.", instance->GetAnimationObject());
}

void TAnimationList::RemoveAnimationInstance(TEntry& entry, const TBrelloquinObject& animation, bool notifyOwner)
{
    TAnimationInstance* instance = entry.instance.get();
    // A preloaded instance is only deactivated and stays in the list for a later ShowAnimation to
    // reuse. Its owner is told only when notifyOwner is true.
    if (instance->IsPreloaded()) {
        Trace("Preloaded animation hidden: \"%s\" (Id: %d)", animation);
        instance->SetBool(XN_AnimationActive, false, false);
        if (notifyOwner && !instance->GetOwner().IsEmpty())
            if (TDisplayObject* display = TSceneHost::FindDisplayObjectOf(instance->GetOwner()))
                display->OnAnimationRemoved(instance, true);
        return;
    }
    Trace("Animation removed: \"%s\" (Id: %d)", animation);
    // With notifyOwner false, the owner is released before destruction; with true it is kept, and
    // the destructor then calls NotifyOwnerRemoved(true) with the owner still set.
    if (!notifyOwner)
        instance->ReleaseOwner();
    if (fUpdating) {
        // The update's first pass may be stepping this very entry; its second pass deletes it.
        entry.removed = true;
        return;
    }
    // Moving the instance out leaves this entry as the one with a null instance, which find_if
    // then locates for the erase. The instance is destroyed only after the erase, so its
    // destructor's callbacks see a list without it.
    std::unique_ptr<TAnimationInstance> doomed = std::move(entry.instance);
    fEntries.erase(std::find_if(fEntries.begin(), fEntries.end(), [](const TEntry& e) { return !e.instance; }));
    doomed.reset();
}

void TAnimationList::DeleteWhere(const std::function<bool(TEntry&)>& doomed)
{
    // Entries are moved into two lists by the predicate, which runs once per entry. The kept list
    // is swapped in before any instance is destroyed, so destructor callbacks see only kept
    // entries.
    std::vector<TEntry> taken;
    std::vector<TEntry> kept;
    for (TEntry& entry : fEntries)
        (doomed(entry) ? taken : kept).push_back(std::move(entry));
    fEntries.swap(kept);
    for (TEntry& entry : taken)
        entry.instance.reset();
}

void TAnimationList::PreloadAnimation(const TBrelloquinObject& animation, bool loadTextures)
{
    if (animation.IsEmpty())
        return;
    // Any existing instance blocks the preload, a shown one too; loadTextures still loads that
    // instance's textures.
    if (TAnimationInstance* found = FindAnimationInstance(animation)) {
        Trace("Animation Could Not Be Preloaded Because It Already Exists: \"%s\" (Id: %d)", animation);
        if (loadTextures)
            found->LoadFrameTextures();
        return;
    }
    Trace("Animation Preloaded: \"%s\" (Id: %d)", animation);
    const TBrelloquinObject record = CreateRunTimeObject(animation);
    if (record.IsEmpty())
        return;
    auto instance = std::make_unique<TAnimationInstance>(record, animation);
    // A plain TAnimationInstance marked preloaded and inactive; ShowAnimation starts it directly
    // when it is asked for.
    instance->SetBool(XN_AnimationPreloaded, true, false);
    instance->SetBool(XN_AnimationActive, false, false);
    if (loadTextures)
        instance->LoadFrameTextures();
    Append(std::move(instance));
}

void TAnimationList::UnloadAnimation(const TBrelloquinObject& animation)
{
    if (animation.IsEmpty())
        return;
    TAnimationInstance* found = FindAnimationInstance(animation);
    if (!found) {
        Trace("Animation Could Not Be Unloaded Because It Is Not Preloaded: \"%s\" (Id: %d)", animation);
        return;
    }
    // A shown (not preloaded) instance is left alone.
    if (!found->IsPreloaded())
        return;
    Trace("Animation Unloaded: \"%s\" (Id: %d)", animation);
    // Flagged first. During an update, the final DeleteWhere of UpdateAnimations deletes it;
    // otherwise it is deleted at once.
    FindEntry(found)->removed = true;
    if (!fUpdating)
        DeleteWhere([](TEntry& entry) { return entry.removed; });
}

bool TAnimationList::IsAnimationActive(const TBrelloquinObject& animation) const
{
    const TAnimationInstance* found = FindAnimationInstance(animation);
    // A preloaded instance that is inactive reports false.
    return found && !found->IsInactive();
}

TAnimationInstance* TAnimationList::FindActiveInstanceOfOwner(const TBrelloquinObject& owner) const
{
    for (const TEntry& entry : fEntries)
        if (!entry.removed && !entry.instance->IsInactive() && entry.instance->GetOwner() == owner)
            return entry.instance.get();
    return nullptr;
}

void TAnimationList::UpdateAnimations()
{
    // While this is set, RemoveAnimationInstance only flags entries, so none leaves the vector
    // under the loop.
    fUpdating = true;
    // By index: owners told of an ended animation may show another one, which is appended and
    // stepped in this pass too.
    for (size_t i = 0; i < fEntries.size(); ++i) {
        if (fEntries[i].removed)
            continue;
        TAnimationInstance* instance = fEntries[i].instance.get();
        // Paused or inactive instances are not stepped.
        if (instance->IsPaused() || instance->IsInactive())
            continue;
        instance->Update();
        // Only instances that became inactive in this step, and were not removed during it, go on.
        if (!instance->IsInactive() || fEntries[i].removed)
            continue;
        // Only preloaded instances tell their owner here. Shown ones that ended are deleted below,
        // and their destructor tells the owner.
        if (instance->IsPreloaded() && !instance->GetOwner().IsEmpty())
            if (TDisplayObject* display = TSceneHost::FindDisplayObjectOf(instance->GetOwner()))
                display->OnAnimationRemoved(instance, true);
        // The owner's callback may have hidden this instance, and then its end action does not
        // start.
        if (fEntries[i].removed)
            continue;
        // The definition's end action starts once, on the step in which the instance goes
        // inactive.
        const TBrelloquinObject action(instance->GetAnimation().GetLink(XN_AnimationAction));
        if (!action.IsEmpty())
            TActionList::Get().StartAction(action);
    }
    // Cleared before the purge. The purge deletes flagged entries and shown instances that ended;
    // preloaded ones stay to be shown again.
    fUpdating = false;
    DeleteWhere([](TEntry& entry) {
        return entry.removed || (entry.instance->IsInactive() && !entry.instance->IsPreloaded());
    });
}

void TAnimationList::PurgeSceneAnimations()
{
    // On a scene change, removed and snoop instances are deleted, along with endless,
    // non-preloaded animations of scene objects (not items) whose countdown is zero or less.
    // Non-endless, item, character and preloaded animations stay. Countdowns above zero drop by
    // one, so the 1 set by LoadAnimations spares an instance for exactly one purge.
    DeleteWhere([](TEntry& entry) {
        TAnimationInstance& instance = *entry.instance;
        const TBrelloquinObject& owner = instance.GetOwner();
        const bool sceneObject =
            !owner.IsEmpty() && owner.GetId().fTableId == eObjects && !owner.GetBool(XN_ObjectIsItem);
        if (entry.removed || instance.IsSnoop() ||
            (instance.IsEndless() && sceneObject && !instance.IsPreloaded() && instance.GetSceneCountdown() <= 0))
            return true;
        if (instance.GetSceneCountdown() > 0)
            instance.SetSceneCountdown(instance.GetSceneCountdown() - 1);
        return false;
    });
}

void TAnimationList::PauseAllAnimations()
{
    // Every entry is marked, flagged ones included.
    for (const TEntry& entry : fEntries)
        entry.instance->SetPaused(true);
}

void TAnimationList::ResumeAllAnimations()
{
    // Resume returns at once for instances that are not paused.
    for (const TEntry& entry : fEntries)
        entry.instance->Resume();
}

void TAnimationList::RestartOwnerAnimations(TDisplayObject& owner)
{
    // Owners are compared as a TBrelloquinObject built from the display object.
    const TBrelloquinObject data(owner);
    // Indexed so that entries appended by OnAnimationStarted do not break the loop and are visited
    // too.
    for (size_t i = 0; i < fEntries.size(); ++i) {
        TAnimationInstance* instance = fEntries[i].instance.get();
        if (fEntries[i].removed || instance->IsInactive() || instance->GetOwner() != data)
            continue;
        // The countdown resets to zero, so the scene purge rules apply afresh.
        instance->SetSceneCountdown(0);
        owner.OnAnimationStarted(instance);
    }
}

void TAnimationList::DeactivateSnoopAnimations()
{
    for (size_t i = 0; i < fEntries.size(); ++i)
        if (!fEntries[i].removed && fEntries[i].instance->IsSnoop())
            fEntries[i].instance->SetBool(XN_AnimationActive, false, true);
}

void TAnimationList::SaveAnimations()
{
    // StoreTimer decides for each instance whether it has a time to store.
    for (const TEntry& entry : fEntries)
        entry.instance->StoreTimer();
}

void TAnimationList::LoadAnimations()
{
    // Anything still in the list is deleted first, with owners told it went (ended false).
    DeleteAllAnimations();
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    TBrelloquin* database = game.GetDatabase();
    if (!database)
        return;
    TObjectList records;
    // Every saved record whose animation link is set becomes a TActiveAnimation, preloaded ones
    // included; the record keeps its own flags.
    database->GetObjects(eActiveAnimations, records, false);
    for (const auto& record : records) {
        const TBrelloquinObject animation(record->GetLink(XN_AnimationSavedObject));
        // A record with no animation link is skipped; it is logged only when animation tracing is
        // on.
        if (animation.IsEmpty()) {
            if (TracingAnimations())
                wxLogMessage("Failed to load animation: \"%s\" (savegame-id: %d). Could not find original animation.",
                             record->GetName(), record->GetId().fObjectId);
            continue;
        }
        auto instance = std::make_unique<TActiveAnimation>(*record, animation);
        instance->RestoreTimer();
        // The restore enters the saved scene next; for what ran there that entry is no scene change.
        instance->SetSceneCountdown(1);
        Append(std::move(instance));
        Trace("Animation loaded: \"%s\" (id: %d)", animation);
    }
}

void TAnimationList::DeleteAllAnimations()
{
    // The list is swapped out first, so it is already empty while owners are told and instances
    // are destroyed. Each owner is told with ended false and released before the instance goes.
    std::vector<TEntry> all;
    all.swap(fEntries);
    for (TEntry& entry : all) {
        entry.instance->NotifyOwnerRemoved(false);
        entry.instance->ReleaseOwner();
        entry.instance.reset();
    }
}

void TAnimationList::FindSceneAnimation(const TBrelloquinObject& scene, const wxString& name,
                                        TBrelloquinObject& found) const
{
    found.Attach(nullptr);
    TObjectList objects;
    // The scene's objects are tried in order; the first one with a linked animation of that name
    // wins.
    scene.GetLinks(XN_SceneObjects, false, objects);
    for (const auto& object : objects)
        if (object->FindLinkedByName(name, XN_ObjectAnimations, found))
            return;
    // Cleared again, so a search that finds nothing leaves found empty whatever the failed lookups
    // left in it.
    found.Attach(nullptr);
}

void TAnimationList::FindObjectAnimation(const TBrelloquinObject& scene, const wxString& objectName,
                                         const wxString& animationName, TBrelloquinObject& found) const
{
    found.Attach(nullptr);
    TObjectList objects;
    scene.GetLinks(XN_SceneObjects, false, objects);
    for (const auto& object : objects)
        if (object->GetName() == objectName && object->FindLinkedByName(animationName, XN_ObjectAnimations, found))
            return;
    found.Attach(nullptr);
}

void TAnimationList::FindCharacterAnimation(const TBrelloquinObject& character, const wxString& name,
                                            TBrelloquinObject& found) const
{
    // Each outfit in order, and within it random, then standing, talk and walk lists; the
    // character animation list is not searched.
    static constexpr int kOutfitLists[] = {XN_OutfitRandomAnimations, XN_OutfitStandingAnimations,
                                           XN_OutfitTalkAnimations, XN_OutfitWalkAnimations};
    found.Attach(nullptr);
    TObjectList outfits;
    character.GetLinks(XN_CharacterOutfits, false, outfits);
    for (const auto& outfit : outfits)
        for (int list : kOutfitLists)
            if (outfit->FindLinkedByName(name, list, found))
                return;
    found.Attach(nullptr);
}

void TAnimationList::FindAnimationInstanceByName(const wxString& name, TBrelloquinObject& found) const
{
    found.Attach(nullptr);
    // Matched by the instance's own name; found attaches the run-time instance, not the
    // definition.
    for (const TEntry& entry : fEntries)
        if (!entry.removed && entry.instance->GetName() == name) {
            found.Attach(entry.instance.get());
            return;
        }
}

void TAnimationList::FindAnimationInstanceById(int id, TBrelloquinObject& found) const
{
    found.Attach(nullptr);
    // Matched by the definition's object id, but found still attaches the first run-time instance.
    for (const TEntry& entry : fEntries)
        if (!entry.removed && entry.instance->GetAnimation().GetId().fObjectId == id) {
            found.Attach(entry.instance.get());
            return;
        }
}

void TAnimationList::ListAnimationInstances(TObjectList& list) const
{
    list.Clear();
    for (const TEntry& entry : fEntries)
        if (!entry.removed)
            list.PushBack(*entry.instance);
}

int TAnimationList::GetAnimationCount() const
{
    // Counts only entries not flagged removed.
    return static_cast<int>(std::count_if(fEntries.begin(), fEntries.end(), [](const TEntry& e) { return !e.removed; }));
}

void TAnimationList::PrintAnimations(wxArrayString& lines) const
{
    if (GetAnimationCount() == 0) {
        lines.Add("No Animations Running");
        return;
    }
    lines.Add("Running Animations:");
    for (const TEntry& entry : fEntries)
        if (!entry.removed) {
            PrintAnimationDetails(*entry.instance, lines);
            lines.Add("");
        }
}

wxString TAnimationList::FormatMemory(int64_t bytes)
{
    // Up to 9999 the value is shown in bytes, up to 9999999 in KB and above that in MB, each shift
    // rounding down. 12000 prints 11 KB; 20000000 prints 19 MB.
    if (bytes <= 9999)
        return wxString::Format("%lld Bytes", static_cast<long long>(bytes));
    if (bytes <= 9999999)
        return wxString::Format("%lld KB", static_cast<long long>(bytes >> 10));
    return wxString::Format("%lld MB", static_cast<long long>(bytes >> 20));
}

void TAnimationList::PrintAnimationDetails(const TAnimationInstance& instance, wxArrayString& lines) const
{
    lines.Add(wxString::Format("Animation \"%s\" (Id: %d)", instance.GetName(), instance.GetId().fObjectId));
    const int index = instance.GetCurrentIndex();
    // The index is printed one-based against the frame count.
    wxString sprite = index < 0 ? wxString("Sprite-Index: Invalid, ")
                                : wxString::Format("Sprite-Index: %d/%d, ", index + 1, instance.GetFrameCount());
    // A loop count of 0 means endless. With 3 loops and 2 still to run, the line reads Loop: 2/3.
    const int loops = instance.GetAnimation().GetInt(XN_AnimationNumberOfLoops);
    if (loops == 0)
        sprite += "Endless Loop";
    else
        sprite += wxString::Format("Loop: %lld/%d",
                                   static_cast<long long>(int64_t{loops} - instance.GetInt(XN_AnimationLoops) + 1), loops);
    lines.Add(sprite);
    const TBrelloquinObject& owner = instance.GetOwner();
    lines.Add(owner.IsEmpty() ? wxString("Owner: Empty")
                              : wxString::Format("Owner: %s (Id: %d)", owner.GetName(), owner.GetId().fObjectId));
    // The Stopped label reports the paused flag, and Lifetime reports the scene countdown.
    lines.Add(wxString::Format("Active: %s, Stopped: %s, Preloaded: %s, Lifetime: %d", TrueFalse(!instance.IsInactive()),
                               TrueFalse(instance.IsPaused()), TrueFalse(instance.IsPreloaded()),
                               instance.GetSceneCountdown()));
    lines.Add("Animation size in graphics memory: " + FormatMemory(instance.GetTextureBytes()));
    lines.Add(wxString("Animation Type: ") + AnimationType(instance.GetAnimation()));
}

void TAnimationList::DrawAnimationDetails(int index, wxPoint& position, int colour, float alpha, wxArrayString& lines,
                                          bool showFirstFrame) const
{
    std::vector<const TAnimationInstance*> listed;
    for (const TEntry& entry : fEntries)
        if (!entry.removed)
            listed.push_back(entry.instance.get());
    // The index counts only non-removed entries, in the same order PrintAnimations uses.
    if (index < 0 || static_cast<size_t>(index) >= listed.size()) {
        lines.Add("Invalid Animation");
        return;
    }
    const TAnimationInstance& instance = *listed[static_cast<size_t>(index)];
    wxRect box(position.x, position.y, kDetailBox, kDetailBox);
    if (TRenderer* renderer = TRenderer::GetRenderer()) {
        // The background is filled one pixel larger than the box on each side, as a frame.
        renderer->FillRect(wxRect(box.x - 1, box.y - 1, kDetailBox + 2, kDetailBox + 2), colour, alpha);
        TTextureSprite* picture = nullptr;
        // An active instance shows its current sprite; otherwise, with showFirstFrame, the first
        // frame picture is shown.
        if (!instance.IsInactive() && instance.HasValidFrame())
            picture = instance.GetCurrentSprite();
        else if (showFirstFrame)
            picture = instance.GetFramePicture(0);
        if (picture) {
            // The box shrinks to the picture's cut size when that is smaller than 256 pixels.
            box.width = std::min(box.width, picture->GetCutWidth());
            box.height = std::min(box.height, picture->GetCutHeight());
            picture->DrawTo(box, 1.0f, -1);
        }
    }
    PrintAnimationDetails(instance, lines);
    // The position moves down by the box height even without a renderer, so the next view lands
    // below.
    position.y += kDetailBox;
}

int64_t TAnimationList::GetAnimationsMemory() const
{
    int64_t bytes = 0;
    for (const TEntry& entry : fEntries)
        if (!entry.removed)
            bytes += entry.instance->GetTextureBytes();
    return bytes;
}
