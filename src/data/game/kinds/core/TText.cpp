// TText: schema, current language, look-ups, value tags and display names of texts.
#include "data/game/kinds/core/TText.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"

#include <initializer_list>

namespace {

// Field, type, link table, versions from.
constexpr TFieldRow kTextFields[] = {
    {XN_TextAll, ftLinkList, kAnyTable, 23},
};

// Number of leading characters of a comment text shown in its display name: "Hello world" becomes
// "Hello worl...".
constexpr size_t kCommentPreviewLength = 10;

// Shared by every text in the process, whatever database it is in; only the object id is kept, so
// lookups compare it against language object ids alone.
int gCurrentLanguageId = -1;

// A function-local static, so the label is built on first use and SetCommentSetEntryLabel can
// replace it for all later display names.
wxString& CommentSetEntryLabel()
{
    static wxString label = "CommentSetEntry";
    return label;
}

// An empty handle counts as being in no table.
bool IsInTable(const TBrelloquinObject& object, int tableId)
{
    return !object.IsEmpty() && object.GetId().fTableId == tableId;
}

TBrelloquinObject ParentOf(const TBrelloquinObject& object)
{
    TBrelloquinObject parent;
    object.GetParent(parent);
    return parent;
}

// Puts ": " between parts and nothing before the first, so {"Hall", "Door", "Look"} becomes "Hall:
// Door: Look".
wxString Join(std::initializer_list<wxString> parts)
{
    wxString joined;
    for (const wxString& part : parts) {
        if (&part != parts.begin())
            joined << ": ";
        joined << part;
    }
    return joined;
}

} // namespace

TTableClass* TText::GetTableClass()
{
    static TTableClass tableClass(XN_Text, eTexts, kStoreGame, -1, -1, -1, -1);
    return &tableClass;
}

void TText::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kTextFields);
    tableClass.SetGetDisplayName(&TText::GetDisplayName);
    tableClass.SetOnCreate(&TText::OnCreate);
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

// Makes one TextLanguages entry per language in the database and links it to that language; with
// no languages the text gets no entries and GetText returns empty.
void TText::OnCreate(const TBrelloquinObject& text)
{
    TBrelloquin* database = text.GetDatabase();
    if (!database)
        return;
    TObjectList languages;
    database->GetObjects(eLanguages, languages, false);
    for (const auto& language : languages)
        CreateOwnedObject(text, eTextLanguages, XN_TextAll).SetLink(XN_TextLanguageLanguage, *language, true);
}

void TText::SetCurrentLanguage(const TBrelloquinObject& language)
{
    if (IsInTable(language, eLanguages))
        gCurrentLanguageId = language.GetId().fObjectId;
}

int TText::GetCurrentLanguageId()
{
    return gCurrentLanguageId;
}

void TText::SetCommentSetEntryLabel(const wxString& label)
{
    CommentSetEntryLabel() = label;
}

TTextLanguage TText::GetTextLanguage() const
{
    return GetTextLanguageById(gCurrentLanguageId);
}

// Scans the entries in list order; the first whose language link has that object id wins, and
// entries with an empty language link are skipped.
TTextLanguage TText::GetTextLanguageById(int languageId) const
{
    TObjectList entries;
    GetLinks(XN_TextAll, false, entries);
    for (const auto& entry : entries) {
        const TBrelloquinObject& language = entry->GetLink(XN_TextLanguageLanguage);
        if (!language.IsEmpty() && language.GetId().fObjectId == languageId)
            return TTextLanguage(*entry);
    }
    return TTextLanguage();
}

wxString TText::GetText() const
{
    const TTextLanguage entry = GetTextLanguage();
    return entry.IsEmpty() ? wxString() : entry.GetString(XN_TextLanguageText);
}

void TText::GetTextAndSound(wxString& text, wxFileName& sound) const
{
    const TTextLanguage entry = GetTextLanguage();
    if (entry.IsEmpty()) {
        text.clear();
        sound.Clear();
        return;
    }
    text = entry.GetString(XN_TextLanguageText);
    sound = entry.GetPath(XN_TextLanguageSound);
}

// For "Gold: <v=coins>!" with a value named coins holding 7, start is 6 and end 14, the name is
// the 5 characters from 9, the tag becomes "7" and the search resumes at 7.
bool TText::ReplaceValueTags(wxString& text, const TObjectList& values)
{
    // A replacement never contains "<v=", so the search can go on after it.
    size_t from = 0;
    while (true) {
        const size_t start = text.find("<v=", from);
        if (start == wxString::npos)
            return true;
        const size_t end = text.find('>', start);
        if (end == wxString::npos)
            return false;
        const wxString name = text.substr(start + 3, end - start - 3);
        // Kept when no value has the name, so an unknown tag is still removed from the text.
        wxString replacement = "'?'";
        for (const auto& value : values) {
            if (value->GetName() == name) {
                replacement = wxString::Format("%d", value->GetInt(XN_ValueInt));
                break;
            }
        }
        text.replace(start, end - start + 1, replacement);
        from = start + replacement.length();
    }
}

// The owner checks run in this order and the first match wins: a text two levels under a comment
// set shows that set, the label, a preview and its own name, while a text whose parent is a game
// item shows only that item's name.
wxString TText::GetDisplayName(const TBrelloquinObject& text)
{
    const TBrelloquinObject p1 = ParentOf(text);
    const TBrelloquinObject p2 = ParentOf(p1);
    const TBrelloquinObject p3 = ParentOf(p2);
    const TBrelloquinObject p4 = ParentOf(p3);

    if (IsInTable(p2, eCommentSets)) {
        const wxString preview = TText(text).GetText().Left(kCommentPreviewLength) + "...";
        return Join({p2.GetName(), CommentSetEntryLabel(), preview, text.GetName()});
    }
    if (IsInTable(p3, eCharacters))
        return Join({p3.GetName(), p2.GetName(), text.GetName()});
    if (IsInTable(p1, eDialogParts))
        return Join({p3.GetName(), p2.GetName(), text.GetName()});
    if (IsInTable(p3, eObjects)) {
        if (IsInTable(p4, eScenes))
            return Join({p4.GetName(), p3.GetName(), p2.GetName()});
        return Join({p3.GetName(), p2.GetName()});
    }
    if (IsInTable(p1, eObjects) && p1.GetParentFieldId() == XN_GameItems)
        return p1.GetName();
    return Join({p2.GetName(), p1.GetName()});
}
