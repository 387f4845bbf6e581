// The process-wide XML name vocabulary: every element and attribute name is an index into it, and
// a field's id is the index of its name. Indexes 1 to 51 are the generic names of the data layer.
#pragma once

#include <wx/string.h>

#include <string>

enum EBaseXMLName
{
#define XML_NAME(index, identifier, text) XN_##identifier = index,
#include "data/files/BaseXMLNames.def"
#undef XML_NAME
};

// The last generic name; the game schema registers its names after it.
constexpr int kBaseXMLNameCount = XN_TranspColor;

// Appends a name, which must carry the next index; registers the generic names first when that has
// not happened yet. An index out of order is fatal: it is logged and the program ends.
bool AddXMLName(const wxString& name, int index);
// Registers the generic names once per process.
void RegisterBaseXMLNames();
// The name of an index; empty when the index is not registered.
const wxString& GetXMLName(int index);
const std::string& GetXMLNameUTF8(int index);
// The index of the first name equal to the text (case-sensitive), -1 when there is none.
int FindXMLName(const wxString& name);
// Empties the vocabulary at shutdown; the generic names are not registered again afterwards.
void FreeXMLNames();
