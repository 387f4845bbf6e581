// TObjectList: copying, searching and the sort predicates.
#include "data/model/TObjectList.h"

TObjectList& TObjectList::Assign(const TObjectList& other)
{
    // Without this check, Clear would empty the source before any of its handles were copied.
    if (&other == this)
        return *this;
    Clear();
    fHandles.reserve(other.Size());
    // Each object goes through PushBack, so the copy owns new handles and shares none with other.
    for (const auto& handle : other.fHandles)
        PushBack(*handle);
    return *this;
}

void TObjectList::PushBack(const TBrelloquinObject& object)
{
    fHandles.push_back(std::make_unique<TBrelloquinObject>(&object));
}

TObjectList::const_iterator TObjectList::Find(const TBrelloquinObject& object) const
{
    return std::find_if(fHandles.begin(), fHandles.end(), [&](const auto& handle) { return *handle == object; });
}

bool CompareObjectsByOrder(const TBrelloquinObject& a, const TBrelloquinObject& b)
{
    return a.GetOrder() < b.GetOrder();
}

bool CompareObjectsById(const TBrelloquinObject& a, const TBrelloquinObject& b)
{
    // Only object ids count, so two objects from different tables with the same id are equivalent
    // under this predicate.
    return a.GetId().fObjectId < b.GetId().fObjectId;
}

bool CompareObjectsByName(const TBrelloquinObject& a, const TBrelloquinObject& b)
{
    // Case-sensitive, so "b" sorts after "Z" under wxString::Cmp.
    return CompareNames(a.GetName(), b.GetName(), false) < 0;
}
