// ObjectKind: what every object kind (the typed view of one table's objects) shares: the
// constructors of a handle, its table class descriptor and the registration of its fields.
// A kind adds no data member and no virtual operation to TBrelloquinObject.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "data/model/TTableClass.h"

#define BRQ_OBJECT_KIND(Kind)                                                                         \
public:                                                                                               \
    Kind() = default;                                                                                 \
    Kind(const TBrelloquinObject& object) : TBrelloquinObject(object) {}                              \
    Kind(const Kind& other) = default;                                                                \
    Kind& operator=(const Kind& other) = default;                                                     \
    /* The kind's table class descriptor. */                                                          \
    static TTableClass* GetTableClass();                                                              \
    /* Registers the kind's fields for the pair of data versions and sets its callbacks. */           \
    static void RegisterFields(int versionLow, int versionHigh);
