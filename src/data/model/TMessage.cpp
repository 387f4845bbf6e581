// TMessage: the request and reply record of message receivers.
#include "data/model/TMessage.h"

TMessage::TMessage()
    : code(kMessageNone)
    , ints{-1, -1, -1, -1}
{
}
