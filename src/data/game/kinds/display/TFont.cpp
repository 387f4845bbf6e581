// TFont: schema of the Fonts table and the defaults of a new font.
#include "data/game/kinds/display/TFont.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The single table class of the Fonts table, kept with game data.
TTableClass gTableClass(XN_Font, eFonts, kStoreGame, -1, -1, -1, -1);

// Letters are read from version 1 onward, Sprite, Alphabet and LetterSpacing from 23, vertical
// spacing from 42 and the line-break settings from 100.
constexpr TFieldRow kFields[] = {
    {XN_FontSprite, ftSprite, kAnyTable, 23},
    {XN_FontLetters, ftRectList, kAnyTable, 1},
    {XN_FontAlphabet, ftString, kAnyTable, 23},
    {XN_FontLetterSpacing, ftInt, kAnyTable, 23},
    {XN_VerticalLetterSpacing, ftInt, kAnyTable, 42},
    {XN_FontSpaceWidth, ftInt, kAnyTable, 100},
    {XN_FontAutoLineBreak, ftBool, kAnyTable, 100},
    {XN_FontLineWidth, ftInt, kAnyTable, 100},
};

} // namespace

TTableClass* TFont::GetTableClass()
{
    return &gTableClass;
}

void TFont::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

const wxString& TFont::GetDefaultAlphabet()
{
    // A function-local static: built on the first call and returned by reference, so every caller
    // shares the same 62-character string.
    static const wxString alphabet("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    return alphabet;
}

void TFont::OnCreate(const TBrelloquinObject& font)
{
    // A new font gets the default alphabet, letter spacing 2, vertical spacing 3, space width 10,
    // line width 100 and no automatic line break.
    font.SetString(XN_FontAlphabet, GetDefaultAlphabet(), true);
    font.SetInt(XN_FontLetterSpacing, 2, true);
    font.SetInt(XN_VerticalLetterSpacing, 3, true);
    font.SetInt(XN_FontSpaceWidth, 10, true);
    font.SetBool(XN_FontAutoLineBreak, false, true);
    font.SetInt(XN_FontLineWidth, 100, true);
}
