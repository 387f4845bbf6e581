// ClipboardTransfer: the system clipboard kept open only inside each transfer.
#include "data/game/ClipboardTransfer.h"

#include "data/game/TBrelloquinGame.h"
#include "data/model/TClipboard.h"
#include "data/model/TObjectList.h"
#include "data/game/TSystemClipboard.h"

namespace {

// Closes the system clipboard on every way out once it was opened.
class TOpenClipboard
{
public:
    // Close is called only when Open succeeded.
    explicit TOpenClipboard(TSystemClipboard& system) : fSystem(system), fOpen(system.Open()) {}
    ~TOpenClipboard()
    {
        if (fOpen)
            fSystem.Close();
    }
    // Copies are deleted so that one Open is matched by one Close.
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;

    bool IsOpen() const { return fOpen; }

private:
    TSystemClipboard& fSystem;
    bool fOpen;
};

} // namespace

// Table 7 gives "brelloquinClipboard7", and -1 gives "brelloquinClipboard-1".
wxString GetClipboardFormatName(int tableId)
{
    return wxString::Format("brelloquinClipboard%d", tableId);
}

bool CopyObjectToClipboard(TClipboard& clipboard, const TBrelloquinObject& object)
{
    if (object.IsEmpty())
        return false;
    // The handle filled by Copy is not used further here.
    TBrelloquinObject copy;
    clipboard.Copy(copy, object);
    return true;
}

bool CopyToSystemClipboard(TSystemClipboard& system, const TClipboard& clipboard)
{
    TBrelloquinObject first;
    clipboard.GetFirstObject(first);
    // An empty clipboard puts its text under the -1 format.
    const wxString format = GetClipboardFormatName(first.IsEmpty() ? -1 : first.GetId().fTableId);
    wxString text;
    // The text is built before the system clipboard is opened, so the clipboard stays open only
    // for SetText.
    if (!clipboard.ToString(text))
        return false;
    TOpenClipboard open(system);
    return open.IsOpen() && system.SetText(format, text);
}

bool PasteFromSystemClipboard(TSystemClipboard& system, TClipboard& clipboard, int tableId,
                              std::unique_ptr<TBrelloquin> database)
{
    const wxString format = GetClipboardFormatName(tableId);
    wxString text;
    {
        // The inner scope closes the system clipboard before the text is parsed.
        TOpenClipboard open(system);
        if (!open.IsOpen() || !system.HasFormat(format) || !system.GetText(format, text))
            return false;
    }
    // Without a database, nothing in the clipboard is changed.
    if (!database)
        return false;
    // release hands the database to the clipboard, so the unique_ptr does not delete it.
    clipboard.Init(database.release(), true);
    // Text that parses but holds another table's objects still gives false.
    return clipboard.FromString(text) && clipboard.HoldsTable(tableId);
}

bool PasteFromSystemClipboard(TSystemClipboard& system, TClipboard& clipboard, int tableId)
{
    return PasteFromSystemClipboard(system, clipboard, tableId, std::make_unique<TBrelloquinGame>());
}

bool PasteObjects(TClipboard& clipboard, const TBrelloquinObject& parent, int fieldId, TObjectList& out)
{
    // out is emptied first, so a false result means nothing was pasted.
    out.Clear();
    TObjectList objects;
    clipboard.GetObjects(objects);
    for (const auto& object : objects) {
        TBrelloquinObject copy;
        clipboard.DeepCopy(copy, *object, parent, fieldId, true, false);
        // Copies that come back empty are left out.
        if (!copy.IsEmpty())
            out.PushBack(copy);
    }
    return !out.Empty();
}
