// TText: the object kind of table Texts: a text with one TextLanguages entry per language, read in
// the process-wide current language; value tags "<v=name>" in a text are replaced by values.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"
#include "data/game/kinds/core/TTextLanguage.h"

#include <wx/filename.h>

class TObjectList;

class TText : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TText)

    // Gives a new text one empty entry per language of its game.
    static void OnCreate(const TBrelloquinObject& text);
    // The name under which a text is listed, built from the names of its owners.
    static wxString GetDisplayName(const TBrelloquinObject& text);
    using TBrelloquinObject::GetDisplayName;

    // Makes the language current; an empty handle or an object of another table changes nothing.
    static void SetCurrentLanguage(const TBrelloquinObject& language);
    // The object id of the current language; -1 until one is set.
    static int GetCurrentLanguageId();
    static void SetCommentSetEntryLabel(const wxString& label);

    // The text in the current language; empty when it has no entry for it.
    wxString GetText() const;
    // The entry of the current language, or an empty handle.
    TTextLanguage GetTextLanguage() const;
    // The entry of the language with this object id, or an empty handle.
    TTextLanguage GetTextLanguageById(int languageId) const;
    // The wording and speech file in the current language; both empty without an entry.
    void GetTextAndSound(wxString& text, wxFileName& sound) const;

    // Replaces each "<v=name>" by the ValueInt of the first value of that exact name, or by "'?'"
    // when there is none. False when a tag is not closed (the tags before it are replaced).
    static bool ReplaceValueTags(wxString& text, const TObjectList& values);
};
