// ClipboardTransfer: moves the object clipboard's content to and from the system clipboard as
// text under a format named after the table it holds, and pastes the clipboard's objects.
#pragma once

#include <wx/string.h>

#include <memory>

class TBrelloquin;
class TBrelloquinObject;
class TClipboard;
class TObjectList;
class TSystemClipboard;

// "brelloquinClipboard" followed by the table id.
wxString GetClipboardFormatName(int tableId);
// Copies object into the clipboard; false for an empty handle, which leaves the clipboard alone.
bool CopyObjectToClipboard(TClipboard& clipboard, const TBrelloquinObject& object);
// Puts the clipboard's text on the system clipboard under the format of its first object's table.
bool CopyToSystemClipboard(TSystemClipboard& system, const TClipboard& clipboard);
// Reads the system clipboard's content of the table into database (a new empty game database),
// which the clipboard then owns; true when the clipboard now holds objects of that table.
bool PasteFromSystemClipboard(TSystemClipboard& system, TClipboard& clipboard, int tableId,
                              std::unique_ptr<TBrelloquin> database);
// The same into a new empty game database.
bool PasteFromSystemClipboard(TSystemClipboard& system, TClipboard& clipboard, int tableId);
// Deep-copies every object of the clipboard into parent's link list fieldId; true when one was.
bool PasteObjects(TClipboard& clipboard, const TBrelloquinObject& parent, int fieldId, TObjectList& out);
