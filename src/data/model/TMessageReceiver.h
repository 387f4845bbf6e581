// TMessageReceiver: the one-operation interface of objects that answer message records (load
// progress for the application, sound requests for the sound system, redraws during transitions).
#pragma once

class TMessage;

class TMessageReceiver
{
public:
    virtual ~TMessageReceiver() = default;

    // Handles request synchronously on the caller's thread. The reply's code is set to 0 first;
    // a handled request sets it to the request's code and ints[0] to the result where one is due.
    virtual void HandleMessage(const TMessage& request, TMessage& reply) = 0;
};
