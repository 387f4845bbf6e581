// TXMLValue: one typed XML attribute value (int, text, bool, float or path) with its text form and
// the reading of that form back, independent of the process locale.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

class TXMLValue
{
public:
    enum EKind
    {
        eNone = 0,
        eInt = 1,
        eString = 2,
        eBool = 3,
        eFloat = 4,
        ePath = 5
    };

    TXMLValue() = default;
    TXMLValue(int value);
    TXMLValue(const wxString& value);
    TXMLValue(const char* value);
    TXMLValue(const wchar_t* value);
    TXMLValue(bool value);
    TXMLValue(float value);
    // An unset path gives an empty one.
    TXMLValue(const wxFileName& path);
    // The path is made relative to the base when both are set.
    TXMLValue(const wxFileName& path, const wxFileName& base);

    EKind GetKind() const { return fKind; }
    int GetInt() const { return fInt; }
    const wxString& GetString() const { return fString; }
    bool GetBool() const { return fBool; }
    float GetFloat() const { return fFloat; }
    const wxFileName& GetPath() const { return fPath; }

    // The attribute text, escaped for XML to stand between two of the quote characters it sets:
    // '"', or '\'' for a text holding more '"' than '\''. The form is the shortest XML reads back
    // as the same text. A character XML cannot hold becomes U+FFFD (logged).
    wxString Format(char& quote) const;
    // Reads an attribute text (UTF-8, null when missing) as a value of the default's kind. A missing
    // or empty text gives the default, except that a path default then gives an empty path.
    static TXMLValue Parse(const TXMLValue& defaultValue, const char* text);
    // The same readings of one kind, without making a value.
    static int ParseInt(const char* text, int defaultValue);
    // A whole number and nothing else: an optional sign and decimal digits within the int range.
    // False (value untouched) for a missing or empty text, or one with anything before or after.
    static bool ParseWholeNumber(const char* text, int& value);
    static bool ParseBool(const char* text, bool defaultValue);
    static float ParseFloat(const char* text, float defaultValue);
    static wxString ParseString(const char* text);
    static wxFileName ParsePath(const char* text);

private:
    int fInt = 0;
    wxString fString;
    bool fBool = false;
    float fFloat = 0.0f;
    wxFileName fPath;
    EKind fKind = eNone;
};
