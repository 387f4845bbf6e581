// TFieldListener: the one-operation interface of run-time objects that observe the fields of a
// data object, called by its data group after a change that was asked to notify.
#pragma once

class TBrelloquinObject;

class TFieldListener
{
public:
    // The one kind of event observers register for and are called with.
    static constexpr int kFieldChanged = 1;

    virtual ~TFieldListener() = default;

    // eventKind is always kFieldChanged. extra is null after a value store or a whole link-list
    // replacement, and the field's previous target after a single link changed. Implementers switch
    // on fieldId and must not add or remove observers of the same object from inside the call.
    virtual void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) = 0;
};
