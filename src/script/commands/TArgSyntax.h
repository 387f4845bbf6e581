// TArgSyntax: the declaration of one script command: its positional arguments (kinds, how many
// are mandatory), its named flags, the documentation of arguments, flags and results, and its
// description; it can log itself and write its HTML syntax line.
#pragma once

#include "script/commands/TArgValue.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class wxFile;

struct TArgDoc
{
    wxString name;
    wxString text;
};

struct TArgFlag
{
    int index = 0;
    wxString shortName;
    wxString longName;
    bool mandatory = false;
    TArgKind kind = eArgNone;
    TArgDoc labelDoc;
    TArgDoc valueDoc;
};

class TArgSyntax
{
public:
    // Flags by name; the records are shared by both maps.
    using TFlagMap = std::map<wxString, std::shared_ptr<TArgFlag>>;

    TArgSyntax() = default;
    TArgSyntax(const TArgSyntax&) = delete;
    TArgSyntax& operator=(const TArgSyntax&) = delete;

    // A mandatory argument after an optional one is logged and added as optional. Always true.
    bool AddArgument(TArgKind kind, bool mandatory);
    // Documents the next undocumented argument; a surplus doc is logged and dropped.
    void AddArgDoc(const wxString& name, const wxString& text);
    void AddReturnDoc(const wxString& name, const wxString& text);
    void AddBoolReturnDocs(const wxString& textForTrue, const wxString& textForFalse);
    void SetDescription(const wxString& text) { fDescription = text; }
    // The registry keys the syntax by name; the syntax keeps neither.
    void SetNameAndGroup(const wxString&, const wxString&) {}

    // Short name of 1 to 3 characters, long name of 4 or more; a bad or duplicate flag is logged
    // and not added.
    bool AddFlag(const wxString& shortName, const wxString& longName, TArgKind kind, bool mandatory);
    // A name that names no flag is ignored.
    void SetFlagDoc(const wxString& name, const wxString& description, const wxString& valueName,
                    const wxString& valueDescription);
    bool ShortToLongName(wxString& name) const;
    bool LongToShortName(wxString& name) const;

    const std::vector<TArgKind>& GetKinds() const { return fKinds; }
    int GetMandatoryCount() const { return fMandatoryCount; }
    const TFlagMap& GetLongNameMap() const { return fByLongName; }
    const TFlagMap& GetShortNameMap() const { return fByShortName; }
    const wxString& GetDescription() const { return fDescription; }
    const std::vector<TArgDoc>& GetArgDocs() const { return fArgDocs; }
    const std::vector<TArgDoc>& GetReturnDocs() const { return fReturnDocs; }

    // The kind's notation in the documentation; "" for a value above 16.
    static wxString KindText(int kind);
    // Logs the flags and arguments.
    void Dump() const;
    // The command's HTML syntax line, as WriteHtmlSyntax writes it.
    wxString HtmlSyntax(const wxString& name) const;
    // Appends the HTML syntax line to the open file, as UTF-8.
    bool WriteHtmlSyntax(const wxString& name, wxFile& file) const;

private:
    wxArrayString fShortNames;
    TFlagMap fByShortName;
    TFlagMap fByLongName;
    std::vector<TArgKind> fKinds;
    int fMandatoryCount = 0;
    wxString fDescription;
    std::vector<TArgDoc> fArgDocs;
    std::vector<TArgDoc> fReturnDocs;
};
