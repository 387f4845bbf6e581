// Precompiled for every library and test program: the base library's headers, which nearly
// every file includes and which dominate compile times.
#pragma once

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/string.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
