// TObjectList: the list every database query answers: an ordered list of handles it owns.
// Appending stores a new handle attached to the given object, never the caller's handle.
#pragma once

#include "data/model/TBrelloquinObject.h"

#include <algorithm>
#include <memory>
#include <vector>

class TObjectList
{
    using TStorage = std::vector<std::unique_ptr<TBrelloquinObject>>;

public:
    using iterator = TStorage::iterator;
    using const_iterator = TStorage::const_iterator;

    TObjectList() = default;
    TObjectList(const TObjectList& other) { Assign(other); }
    TObjectList& operator=(const TObjectList& other) { return Assign(other); }
    TObjectList& Assign(const TObjectList& other);

    void Clear() { fHandles.clear(); }
    void PushBack(const TBrelloquinObject& object);
    void PopBack() { fHandles.pop_back(); }
    iterator Erase(iterator position) { return fHandles.erase(position); }
    // Fails with std::out_of_range beyond the end.
    TBrelloquinObject* At(size_t index) const { return fHandles.at(index).get(); }
    TBrelloquinObject* Front() const { return fHandles.front().get(); }
    TBrelloquinObject* Back() const { return fHandles.back().get(); }
    size_t Size() const { return fHandles.size(); }
    bool Empty() const { return fHandles.empty(); }

    iterator begin() { return fHandles.begin(); }
    iterator end() { return fHandles.end(); }
    const_iterator begin() const { return fHandles.begin(); }
    const_iterator end() const { return fHandles.end(); }

    // The first handle equal to object, or end().
    const_iterator Find(const TBrelloquinObject& object) const;

    // Sorts with a predicate on two handles (unstable).
    template <typename Less>
    void Sort(Less less)
    {
        std::sort(fHandles.begin(), fHandles.end(),
                  [&](const auto& a, const auto& b) { return less(*a, *b); });
    }

private:
    TStorage fHandles;
};

bool CompareObjectsByOrder(const TBrelloquinObject& a, const TBrelloquinObject& b);
bool CompareObjectsById(const TBrelloquinObject& a, const TBrelloquinObject& b);
bool CompareObjectsByName(const TBrelloquinObject& a, const TBrelloquinObject& b);
