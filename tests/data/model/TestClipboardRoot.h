// TestClipboardRoot: the root table class of object clipboards over the test databases.
#pragma once

#include "data/model/FieldRow.h"
#include "data/model/TClipboard.h"
#include "data/files/XMLNames.h"

namespace testdb {

inline TTableClass& RootClass()
{
    static TTableClass tableClass(XN_Clipboard, -1, -1, -1);
    return tableClass;
}

inline void RegisterRootFields(int low, int high)
{
    static constexpr TFieldRow kRows[] = {{XN_ClipboardObjects, ftLinkList, -2, 1}};
    RegisterFieldRows(RootClass(), low, high, kRows);
}

// A clipboard whose root is the test root.
class TTestClipboard : public TClipboard
{
public:
    TTestClipboard() : TClipboard(&RootClass(), RegisterRootFields) {}
};

} // namespace testdb
