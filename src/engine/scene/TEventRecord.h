// TEventRecord: the event that the command state hands to display objects (a click, a release
// after a hold, or the pointer entering or leaving an object) with the command, the item and the
// character it is for; and the translation of the engine's click kinds into event kinds.
#pragma once

#include "data/model/TBrelloquinObject.h"

class TRuntimeCharacterBase;

enum EEventKind : int
{
    eEventNone = 0,
    eEventLeftClick = 1,
    eEventRightClick = 2,
    eEventDoubleClick = 3,
    eEventRelease = 4, // the left button released after a hold
    eEventEnter = 5,   // the pointer enters the object
    eEventLeave = 6,   // the pointer leaves the object
};

struct TEventRecord
{
    int fKind = eEventNone;
    TBrelloquinObject fCommand; // the active command (a Buttons object)
    TBrelloquinObject fItem;    // the item used with the command; empty when none
    bool fItemPicked = false;   // the item hangs at the pointer
    TRuntimeCharacterBase* fCharacter = nullptr; // the character that acts, may be null
};

// The event kind of a click kind of the engine (0 left, 1 right, 3 double, 4 release after a
// hold); every other value gives eEventNone.
int ClickKindToEventKind(int clickKind);
