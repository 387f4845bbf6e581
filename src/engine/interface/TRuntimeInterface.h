// TRuntimeInterface: the run-time interface the engine makes of each Interfaces object of the
// game. It builds itself from the object and follows the changes of its fields: placement,
// visibility and fades, the active command and the scroll position of the items.
#pragma once

#include "data/model/TFieldListener.h"
#include "engine/interface/TInterfaceBase.h"

class TRuntimeInterface : public TInterfaceBase, public TFieldListener
{
public:
    explicit TRuntimeInterface(const TBrelloquinObject& interface);
    ~TRuntimeInterface() override;

    void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;
};
