// TEventResult: what a display object's event handler found out while it matched an event against
// the object's actions; it decides the comment, the walk and the command reset afterwards.
#pragma once

struct TEventResult
{
    bool fFound = false;            // an action was started
    bool fNear = false;             // the acting character need not walk (first) to the object
    bool fCommentOnFailure = false; // a command was applied at the object: no match makes a comment
    bool fItemDropped = false;      // the event carries an item that hangs at the pointer
    bool fCommandChanged = false;   // GameActiveCommand changed while actions were started
    bool fEnterOrLeave = false;     // the event is an enter or a leave event
};
