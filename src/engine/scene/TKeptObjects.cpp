// TKeptObjects: keeping, handing back, counting down and deleting display objects across scenes.
#include "engine/scene/TKeptObjects.h"

#include "engine/scene/TDisplayObject.h"

#include <algorithm>

// Destruction deletes every object still listed, so nothing else may delete a kept object while it
// is in the list.
TKeptObjects::~TKeptObjects()
{
    Clear();
}

bool TKeptObjects::Contains(const TDisplayObject* object) const
{
    return std::find(fObjects.begin(), fObjects.end(), object) != fObjects.end();
}

void TKeptObjects::Keep(TDisplayObject* object)
{
    // Contains is checked first, so keeping an object twice leaves one entry and it is deleted
    // only once later.
    if (!Contains(object))
        fObjects.push_back(object);
}

TDisplayObject* TKeptObjects::Take(const TBrelloquinObject& object)
{
    const auto kept =
        std::find_if(fObjects.begin(), fObjects.end(), [&](TDisplayObject* display) { return *display == object; });
    if (kept == fObjects.end())
        return nullptr;
    TDisplayObject* display = *kept;
    fObjects.erase(kept);
    // The object leaves the list before its countdown is reset, so later CountDown calls never
    // reach it; the caller owns it again.
    display->SetSceneCountdown(0);
    return display;
}

void TKeptObjects::CountDown()
{
    for (auto it = fObjects.begin(); it != fObjects.end();) {
        (*it)->DecrementSceneCountdown();
        // The test follows the decrement, so an object whose count is at 0 or below after this
        // scene change is deleted now.
        if ((*it)->GetSceneCountdown() <= 0) {
            delete *it;
            // erase returns the iterator to the next entry, which is why the loop only advances in
            // the else branch.
            it = fObjects.erase(it);
        } else {
            ++it;
        }
    }
}

void TKeptObjects::Reset(const std::vector<TDisplayObject*>& sceneObjects)
{
    for (TDisplayObject* kept : fObjects) {
        // Objects the restored scene still shows stay owned by that scene; every other kept object
        // is deleted.
        if (std::find(sceneObjects.begin(), sceneObjects.end(), kept) != sceneObjects.end())
            kept->SetSceneCountdown(0);
        else
            delete kept;
    }
    fObjects.clear();
}

void TKeptObjects::Clear()
{
    for (TDisplayObject* kept : fObjects)
        delete kept;
    fObjects.clear();
}
