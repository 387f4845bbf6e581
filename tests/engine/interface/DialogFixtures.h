// DialogFixtures: a running game for the dialog tests: the current character "Hero" with a dialog
// area and two dialog fonts in the engine's font list, dialogs with choices made through the API,
// the dialog display over them, and a current view of the window for pictures and glyphs.
#pragma once

#include "engine/scene/SceneFixtures.h"

#include "data/files/TSprite.h"
#include "engine/interface/TDialogDisplay.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/picture/TScrollView.h"

#include <memory>

namespace dialogtest {

using namespace scenetest;

class TDialogWorld : public TSceneWorld
{
public:
    static constexpr int kWindowWidth = 320;
    static constexpr int kWindowHeight = 240;

    // The fonts draw from the pictures when they are given.
    explicit TDialogWorld(const wxString& activePicture = {}, const wxString& inactivePicture = {})
    {
        fHero = MakeCharacter("Hero", wxPoint(0, 0));
        fActiveFont = MakeFont("active", activePicture);
        fInactiveFont = MakeFont("inactive", inactivePicture);
        TObjectList fonts;
        fonts.PushBack(fActiveFont);
        fonts.PushBack(fInactiveFont);
        fFonts.Build(fonts);
        fHero->SetLink(XN_CharacterActiveDialogFont, fActiveFont, false);
        fHero->SetLink(XN_CharacterInactiveDialogFont, fInactiveFont, false);
        fView.Reset(kWindowWidth, kWindowHeight);
        fView.MakeCurrent();
    }

    // A font whose every character (space included) is 10 pixels wide and 20 high, lines 23 apart;
    // drawn from the picture when one is given.
    TBrelloquinObject MakeFont(const wxString& name, const wxString& picture = {})
    {
        const TBrelloquinObject font = fGame.Create(eFonts, Game(), XN_GameFontLinks, name);
        font.SetRects(XN_FontLetters, {wxRect(0, 0, 10, 20)}, false);
        font.SetString(XN_FontAlphabet, "a", false);
        font.SetInt(XN_FontLetterSpacing, 0, false);
        font.SetInt(XN_FontSpaceWidth, 10, false);
        if (!picture.empty()) {
            TSprite sprite{wxFileName(picture)};
            sprite.SetCutting(wxRect(0, 0, 10, 20));
            font.SetSprite(XN_FontSprite, sprite, false);
        }
        return font;
    }

    void SetArea(const wxRect& area) { fHero->SetRect(XN_CharacterDialogArea, area, false); }

    // A dialog of Hero's, or, with an empty owner, of nobody.
    TBrelloquinObject MakeDialog(const wxString& name, bool ownedByHero = true)
    {
        return ownedByHero ? fGame.Create(eDialogs, *fHero, XN_CharacterDialogs, name)
                           : fGame.Create(eDialogs, TBrelloquinObject(), -1, name);
    }
    // An available choice of the dialog with its text.
    TBrelloquinObject AddChoice(const TBrelloquinObject& dialog, const wxString& text)
    {
        const TBrelloquinObject part = fGame.Create(eDialogParts, dialog, XN_DialogDialogParts, text);
        part.SetBool(XN_DialogPartAvailable, true, false);
        SetText(part, XN_DialogPartText, text);
        return part;
    }
    // A dialog that follows a choice, owned by it.
    TBrelloquinObject MakeNextDialog(const TBrelloquinObject& part, const wxString& name)
    {
        return fGame.Create(eDialogs, part, XN_DialogPartNextDialog, name);
    }
    // An action of the choice (DialogPartAction or DialogPartLinkedAction) with one part per command.
    TBrelloquinObject AddAction(const TBrelloquinObject& part, int fieldId, const wxString& name,
                                std::initializer_list<int> commands)
    {
        const TBrelloquinObject action = fGame.Create(eActions, part, fieldId, name);
        for (const int command : commands) {
            const TBrelloquinObject actionPart =
                fGame.Create(eActionParts, action, XN_ActionActionParts, wxString::Format("%s %d", name, command));
            actionPart.SetInt(XN_ActionPartCommand, command, false);
        }
        return action;
    }

    void Show(const TBrelloquinObject& dialog) { fDisplay.Show(dialog, wxSize(kWindowWidth, kWindowHeight)); }
    // Points at the choice's top-left pixel and clicks.
    void Choose(size_t index)
    {
        fDisplay.OnMouseMove(fDisplay.GetChoiceRects().at(index).GetTopLeft());
        fDisplay.OnClick();
    }
    TBrelloquinObject DialogAction() const { return Game().GetLink(XN_GameDialogAction); }
    int ActionCount() const { return fGame.GetObjectCount(eActions); }

    std::unique_ptr<TFakeCharacter> fHero;
    TBrelloquinObject fActiveFont, fInactiveFont;
    TRuntimeFontList fFonts;
    TScrollView fView;
    TDialogDisplay fDisplay{fFonts};
};

} // namespace dialogtest
