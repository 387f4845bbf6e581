// ShellFixtures: games and pictures for the shell's tests, made at test time: a game document
// written through the database API with a window resolution, a hold time, a loading screen and
// languages, and solid-colour PNG pictures written by our PNG writer.
#pragma once

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/model/TObjectList.h"
#include "data/files/TSprite.h"
#include "render/picture/TImage.h"
#include "render/picture/TPicturePNG.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct ShellGameRecipe
{
    wxPoint resolution{640, 480};
    int holdTime = 600;
    // The loading picture and the progress picture (paths empty: none) with their cuttings.
    wxString background;
    wxRect backgroundCutting;
    wxString status;
    wxRect statusCutting;
    wxPoint statusPosition{0, 0};
    bool statusCover = false;
    wxString intro;
    // Languages besides the new game's own, and the standard one among them (empty: the game's own).
    std::vector<wxString> languages;
    wxString standardLanguage;
};

// Writes an opaque PNG whose pixel (x, y) has the colour colourAt(x, y) (0xRRGGBB).
inline bool WritePng(const wxString& path, int width, int height, const std::function<uint32_t(int, int)>& colourAt)
{
    auto pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    uint8_t* p = pixels.get();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3)
        {
            const uint32_t rgb = colourAt(x, y);
            p[0] = static_cast<uint8_t>(rgb >> 16);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb);
        }
    TImage image;
    image.Adopt(std::move(pixels), width, height, false, true, false);
    TPicturePNG writer;
    return writer.Write(path, image, width, height, 3, false);
}

inline bool WriteSolidPng(const wxString& path, int width, int height, uint32_t rgb)
{
    return WritePng(path, width, height, [rgb](int, int) { return rgb; });
}

inline TSprite ShellSprite(const wxString& path, const wxRect& cutting, const wxPoint& position = wxPoint(0, 0))
{
    TSprite sprite{wxFileName(path)};
    sprite.SetCutting(cutting);
    sprite.SetPosition(position);
    return sprite;
}

// Writes the game document of the recipe.
inline bool WriteShellGame(const wxString& path, const ShellGameRecipe& recipe)
{
    TBrelloquinGame game;
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    gameObject.SetPoint(XN_GameWindowResolution, recipe.resolution, false);
    gameObject.SetInt(XN_GameHoldTime, recipe.holdTime, false);
    if (!recipe.intro.empty())
        gameObject.SetPath(XN_GameIntro, wxFileName(recipe.intro), false);
    TObjectList loadings;
    game.GetObjects(eLoadings, loadings, false);
    if (!loadings.Empty())
    {
        TBrelloquinObject& loading = *loadings.Front();
        if (!recipe.background.empty())
            loading.SetSprite(XN_LoadingSprite, ShellSprite(recipe.background, recipe.backgroundCutting), false);
        if (!recipe.status.empty())
            loading.SetSprite(XN_LoadingStatusSprite,
                              ShellSprite(recipe.status, recipe.statusCutting, recipe.statusPosition), false);
        loading.SetBool(XN_LoadingStatusCover, recipe.statusCover, false);
    }
    for (const wxString& name : recipe.languages)
    {
        TBrelloquinObject language;
        game.CreateObject(language, eLanguages, gameObject, XN_GameLanguages);
        language.SetName(name);
        if (name == recipe.standardLanguage)
            gameObject.SetLink(XN_GameStandardLanguage, language, false);
    }
    return game.SaveFile(wxFileName(path), nullptr);
}
