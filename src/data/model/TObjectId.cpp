// TObjectId: packing and the process-wide default object name.
#include "data/model/TObjectId.h"

#include <cstdint>

int TObjectId::Pack() const
{
    // Unsigned arithmetic: an object id beyond 2^24 wraps instead of overflowing.
    const uint32_t high = static_cast<uint32_t>(fObjectId) << 7;
    return static_cast<int>(high | (static_cast<uint32_t>(fTableId) & 127u));
}

TObjectId TObjectId::Unpack(int packed)
{
    const int table = packed & 127;
    return TObjectId(packed >> 7, -1, table == 127 ? -1 : table, -1);
}

int CompareNames(const wxString& a, const wxString& b, bool ignoreCase)
{
    return ignoreCase ? a.CmpNoCase(b) : a.Cmp(b);
}

namespace {
wxString& DefaultObjectName()
{
    static wxString name("Unbenannt");
    return name;
}
} // namespace

void SetDefaultObjectName(const wxString& name)
{
    DefaultObjectName() = name;
}

const wxString& GetDefaultObjectName()
{
    return DefaultObjectName();
}
