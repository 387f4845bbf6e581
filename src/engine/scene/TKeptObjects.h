// TKeptObjects: the display objects that outlive scene changes. An action keeps a scene's objects
// for a number of scene changes (their scene countdown); this list owns them once their scene is
// left, hands each back when its scene is entered again and deletes those whose count runs out.
#pragma once

#include <vector>

class TBrelloquinObject;
class TDisplayObject;

class TKeptObjects
{
public:
    TKeptObjects() = default;
    ~TKeptObjects();
    TKeptObjects(const TKeptObjects&) = delete;
    TKeptObjects& operator=(const TKeptObjects&) = delete;

    bool Contains(const TDisplayObject* object) const;
    // Keeps the object (once); it is still the scene's until the scene is left.
    void Keep(TDisplayObject* object);
    // The kept display object of the data object, taken from the list with its countdown ended;
    // null when none is kept.
    TDisplayObject* Take(const TBrelloquinObject& object);
    // A scene change: every kept object counts down once; those at the end are deleted.
    void CountDown();
    // After a savegame was restored: kept objects of the scene shown stay with it with their
    // countdown ended, the others are deleted; the list is empty afterwards.
    void Reset(const std::vector<TDisplayObject*>& sceneObjects);
    // Deletes every kept object.
    void Clear();

private:
    std::vector<TDisplayObject*> fObjects;
};
