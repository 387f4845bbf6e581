// TraceFlags: the process-wide trace switches.
#include "engine/scene/TraceFlags.h"

int TraceFlags = 0;
