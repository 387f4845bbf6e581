// TArgSyntax: building a command's declaration with its checks, and describing it.
#include "script/commands/TArgSyntax.h"

#include <wx/file.h>
#include <wx/log.h>

// Arguments are counted in declaration order, and fMandatoryCount stays the length of the leading
// run of mandatory ones. After the push, a mandatory argument counts only when every earlier one
// was mandatory. Example: mandatory, optional, mandatory gives sizes 1, 2 and 3; for the third, 1
// + 1 < 3, so it is logged and the count stays 1.
bool TArgSyntax::AddArgument(TArgKind kind, bool mandatory)
{
    fKinds.push_back(kind);
    if (mandatory) {
        if (static_cast<size_t>(fMandatoryCount) + 1 < fKinds.size())
            wxLogError("Can't add mandatory argument after optional argument (argument added as optional).");
        else
            ++fMandatoryCount;
    }
    return true;
}

void TArgSyntax::AddArgDoc(const wxString& name, const wxString& text)
{
    // Docs pair with arguments by position, so there are never more docs than declared kinds. An
    // argument declared later can still take a doc.
    if (fArgDocs.size() < fKinds.size())
        fArgDocs.push_back({name, text});
    else
        wxLogWarning("Can't add doc, no undocumented arguments present");
}

void TArgSyntax::AddReturnDoc(const wxString& name, const wxString& text)
{
    fReturnDocs.push_back({name, text});
}

void TArgSyntax::AddBoolReturnDocs(const wxString& textForTrue, const wxString& textForFalse)
{
    AddReturnDoc("true", textForTrue);
    AddReturnDoc("false", textForFalse);
}

bool TArgSyntax::AddFlag(const wxString& shortName, const wxString& longName, TArgKind kind, bool mandatory)
{
    if (shortName.empty() || longName.empty()) {
        wxLogError("TArgSyntax::AddFlag You must specify both short and long name for the flag.");
        return false;
    }
    if (shortName.length() > 3 || longName.length() < 4) {
        wxLogError("TArgSyntax::AddFlag Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein.");
        return false;
    }
    if (fByShortName.count(shortName)) {
        wxLogError("The flag \"%s\" already exists.", longName);
        return false;
    }
    // One record is shared by both maps, so a doc set through either name is seen through the
    // other. Its index is its position in declaration order, the same order fShortNames keeps.
    auto flag = std::make_shared<TArgFlag>();
    flag->index = static_cast<int>(fShortNames.size());
    flag->shortName = shortName;
    flag->longName = longName;
    flag->mandatory = mandatory;
    flag->kind = kind;
    fShortNames.Add(shortName);
    fByShortName[shortName] = flag;
    fByLongName[longName] = flag;
    return true;
}

void TArgSyntax::SetFlagDoc(const wxString& name, const wxString& description, const wxString& valueName,
                            const wxString& valueDescription)
{
    // A name longer than 3 characters is looked up as a long name, else as a short name, matching
    // the lengths AddFlag enforces. The label reads "short/long".
    const TFlagMap& map = name.length() > 3 ? fByLongName : fByShortName;
    const auto found = map.find(name);
    if (found == map.end())
        return;
    TArgFlag& flag = *found->second;
    flag.labelDoc = {wxString::Format("%s/%s", flag.shortName, flag.longName), description};
    flag.valueDoc = {valueName, valueDescription};
}

bool TArgSyntax::ShortToLongName(wxString& name) const
{
    const auto found = fByShortName.find(name);
    if (found == fByShortName.end())
        return false;
    name = found->second->longName;
    return true;
}

bool TArgSyntax::LongToShortName(wxString& name) const
{
    const auto found = fByLongName.find(name);
    if (found == fByLongName.end())
        return false;
    name = found->second->shortName;
    return true;
}

wxString TArgSyntax::KindText(int kind)
{
    return ArgKindLuaType(kind);
}

void TArgSyntax::Dump() const
{
    wxLogMessage("command-syntax:");
    // This walks the map, so flags are logged sorted by short name rather than in declaration
    // order.
    for (const auto& [name, flag] : fByShortName)
        wxLogMessage(" Flag: %s\t%s\ttype: %s", flag->shortName, flag->longName, ArgKindName(flag->kind));
    for (size_t i = 0; i < fKinds.size(); ++i)
        wxLogMessage(" Arg[%d]: %s", static_cast<int>(i), ArgKindName(fKinds[i]));
}

wxString TArgSyntax::HtmlSyntax(const wxString& name) const
{
    wxString line = "<pre>" + name + "(";
    // Only documented arguments are listed. One bracket opens before the first optional one and
    // closes after the last. Example: a mandatory count of 1 with docs a and b gives "name(a [,
    // b])"; a count of 0 with doc a gives "name( [a])".
    for (size_t i = 0; i < fArgDocs.size(); ++i) {
        if (i == static_cast<size_t>(fMandatoryCount))
            line += " [";
        if (i != 0)
            line += ", ";
        line += fArgDocs[i].name;
    }
    if (static_cast<size_t>(fMandatoryCount) < fArgDocs.size())
        line += "]";
    if (!fShortNames.empty()) {
        if (!fArgDocs.empty())
            line += ", ";
        line += "{flags=1";
        // This walks fShortNames, so flags appear in declaration order. A flag without a value
        // name shows its kind's notation from KindText.
        for (const wxString& shortName : fShortNames) {
            const TArgFlag& flag = *fByShortName.at(shortName);
            line += ", \n    " + flag.longName + " = ";
            line += flag.valueDoc.name.empty() ? KindText(flag.kind) : flag.valueDoc.name;
        }
        line += "}";
    }
    return line + ")</pre>\n";
}

bool TArgSyntax::WriteHtmlSyntax(const wxString& name, wxFile& file) const
{
    const std::string text = HtmlSyntax(name).utf8_string();
    // True only when every byte of the UTF-8 text was written.
    return file.Write(text.data(), text.size()) == text.size();
}
