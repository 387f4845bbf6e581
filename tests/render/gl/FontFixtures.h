// FontDatabase: a small database holding the game's Fonts table (with its real schema) owned by the
// game object, for the font tests; fonts are made with letter rectangles and settings.
#pragma once

#include "data/model/FieldRegistry.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TFieldDefinition.h"
#include "data/game/kinds/display/TFont.h"
#include "data/model/TTableClass.h"
#include "data/files/XMLNames.h"

class FontDatabase : public TBrelloquin
{
public:
    FontDatabase() : TBrelloquin(&GameClass(), 121)
    {
        RegisterBaseXMLNames();
        CreateXMLNames();
        RegisterSchema(121, 121);
        ReserveTables(eFonts + 1);
        AddTable(XN_Fonts, eFonts, "eFonts", "Font", "Fonts", TFont::GetTableClass(), -1, false);
        Reset();
    }

    bool BeforeSave() override { return true; }
    void RegisterSchema(int low, int high) override
    {
        ResetFieldRegistry();
        GameClass().BeginRegistration(low, high);
        GameClass().AddField(TFieldDefinition(XN_GameFontLinks, ftLinkList, eFonts, 1, -1));
        TFont::RegisterFields(low, high);
    }

    // A new font (with the defaults of a new font) owned by the game object.
    TBrelloquinObject NewFont(const TRectList& letters, const wxString& alphabet, int letterSpacing = 2)
    {
        TBrelloquinObject game, font;
        GetGameObject(game);
        CreateObject(font, eFonts, game, XN_GameFontLinks);
        font.SetRects(XN_FontLetters, letters, false);
        font.SetString(XN_FontAlphabet, alphabet, false);
        font.SetInt(XN_FontLetterSpacing, letterSpacing, false);
        return font;
    }

private:
    static TTableClass& GameClass()
    {
        static TTableClass tableClass(XN_BrelloquinAdventure, -1, 0, -1);
        return tableClass;
    }
};
