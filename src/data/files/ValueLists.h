// The list value types of list fields: rectangles, sprites, points, strings, ints, paths and floats.
#pragma once

#include "data/files/TPointList.h"
#include "data/files/TSprite.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

using TRectList = std::vector<wxRect>;
using TSpriteList = std::vector<TSprite>;
using TStringList = std::vector<wxString>;
using TIntList = std::vector<int>;
using TPathList = std::vector<wxFileName>;
using TFloatList = std::vector<float>;
