// brq-test-shell-game: writes a game document for the player's tests through the database API.
//   brq-test-shell-game OUT.xml WIDTH HEIGHT [LOADING_WIDTH LOADING_HEIGHT RRGGBB]
// gives the game that resolution and, with the last three, a loading picture "loading.png" of one
// colour beside it.
//   brq-test-shell-game --scene OUT.xml WIDTH HEIGHT SCENE_WIDTH SCROLL_ON_EDGES
// writes a game of that resolution whose first scene is SCENE_WIDTH wide (pixel (x, y) of its
// background has the colour SceneBackgroundColour(x)), scrolls on edges when SCROLL_ON_EDGES is 1,
// and holds a yellow 64 x 64 object at (100, 100) with an action and a character without pictures
// near the bottom-left corner (the view starts at the left); the game's cursor is a 16 x 16
// square centred on the pointer, magenta when active and cyan when not.
//   brq-test-shell-game --verbs OUT.xml
// writes a 640 x 480 game whose character has a verb interface at the bottom (see WriteVerbsGame).
//   brq-test-shell-game --scripts OUT.xml SCRIPT...
// writes the 640 x 480 game of --scene (a scene 640 wide that does not scroll) whose definition
// scripts, run at the game's start, are the SCRIPTs in their order.
#include "ShellFixtures.h"

#include "data/game/kinds/story/TScript.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {

// Every column of a scene up to 2048 wide has its own colour.
uint32_t SceneBackgroundColour(int x)
{
    return (static_cast<uint32_t>(x & 0xFF) << 16) | 0x4000 | static_cast<uint32_t>((x >> 8) * 40);
}

// An animation of two 100 ms frames of the 16 x 16 picture, centred on the pointer.
void FillCursorAnimation(const TBrelloquinObject& animation, const wxString& picture)
{
    TSpriteList frames(2, ShellSprite(picture, wxRect(0, 0, 16, 16)));
    animation.SetSprites(XN_AnimationSprites, frames, false);
    animation.SetInt(XN_AnimationPause, 100, false);
    animation.SetPoint(XN_AnimationCenter, wxPoint(8, 8), false);
}

bool WriteSceneGame(const wxFileName& out, const wxPoint& resolution, int sceneWidth, bool scrollOnEdges,
                    const std::vector<wxString>& definitionScripts = {})
{
    const auto beside = [&out](const wxString& name) {
        wxFileName file(out);
        file.SetFullName(name);
        return file.GetFullPath();
    };
    const wxString background = beside("background.png"), box = beside("box.png");
    const wxString active = beside("cursor-active.png"), inactive = beside("cursor-inactive.png");
    if (!WritePng(background, sceneWidth, resolution.y, [](int x, int) { return SceneBackgroundColour(x); }) ||
        !WriteSolidPng(box, 64, 64, 0xFFFF00) || !WriteSolidPng(active, 16, 16, 0xFF00FF) ||
        !WriteSolidPng(inactive, 16, 16, 0x00FFFF))
        return false;

    TBrelloquinGame game;
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    gameObject.SetPoint(XN_GameWindowResolution, resolution, false);
    gameObject.SetInt(XN_GameScrollSpeed, 1000, false);

    const TBrelloquinObject scene = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, "street");
    scene.SetSprite(XN_SceneSprite, ShellSprite(background, wxRect(0, 0, sceneWidth, resolution.y)), false);
    scene.SetRect(XN_SceneScrollableArea, wxRect(0, 0, sceneWidth, resolution.y), false);
    scene.SetBool(XN_SceneScrollOnEdges, scrollOnEdges, false);
    scene.SetInt(XN_SceneBrightness, 100, false);
    gameObject.SetLink(XN_GameFirstScene, scene, false);

    const wxPoint position(100, 100);
    const TBrelloquinObject object = game.CreateNamedObject(eObjects, scene, XN_SceneObjects, "box");
    object.SetPoint(XN_ObjectPosition, position, false);
    object.SetPoints(XN_ObjectPolygon, {{100, 100}, {163, 100}, {163, 163}, {100, 163}}, false);
    TBrelloquinObject(&object.GetLink(XN_ObjectSprite))
        .SetSprite(XN_SpriteSprite, ShellSprite(box, wxRect(0, 0, 64, 64), position), false);
    game.CreateNamedObject(eActions, object, XN_ObjectActions, "look at the box");

    // The player's character starts in the scene; it has no pictures.
    const TBrelloquinObject hero = game.CreateNamedObject(eCharacters, gameObject, XN_GameCharacterLinks, "hero");
    const TBrelloquinObject start = game.CreateNamedObject(eObjects, scene, XN_SceneObjects, "hero start");
    start.SetPoint(XN_ObjectPosition, wxPoint(40, resolution.y - 20), false);
    hero.SetLink(XN_CharacterStartObject, start, false);
    gameObject.SetLink(XN_GameFirstCharacter, hero, false);

    const TBrelloquinObject cursor = game.CreateNamedObject(eCursors, gameObject, XN_GameCursors, "pointer");
    FillCursorAnimation(cursor.GetLink(XN_CursorActiveAnimation), active);
    FillCursorAnimation(cursor.GetLink(XN_CursorInactiveAnimation), inactive);
    // The verb whose cursor the scene shows.
    const TBrelloquinObject verbs = game.CreateNamedObject(eInterfaces, gameObject, XN_GameInterfaces, "verbs");
    const TBrelloquinObject look = game.CreateNamedObject(eButtons, verbs, XN_InterfaceButtons, "look");
    look.SetLink(XN_ButtonCursor, cursor, false);
    gameObject.SetLink(XN_GameActiveCommand, look, false);

    for (size_t i = 0; i < definitionScripts.size(); ++i)
    {
        TBrelloquinObject script =
            game.CreateNamedObject(eScripts, gameObject, XN_GameScriptLinks, wxString::Format("script %zu", i));
        script.SetOrder(static_cast<int>(i));
        script.SetInt(XN_ScriptType, TScript::eScriptTypeDefinition, false);
        script.SetString(XN_ScriptScript, definitionScripts[i], false);
    }
    return game.SaveFile(out, nullptr);
}

// A 640 x 480 game with a dark blue scene and the character's verb interface, a grey 640 x 80 bar
// placed at the bottom (y 400). Its commands "walk" (the standard one) at (0, 0) and "look" at
// (100, 0) of the bar, each 100 x 80, are dark red while not chosen and green while chosen; the
// cursor of "walk" is a cyan 16 x 16 square centred on the pointer, that of "look" a magenta one.
bool WriteVerbsGame(const wxFileName& out)
{
    const auto beside = [&out](const wxString& name) {
        wxFileName file(out);
        file.SetFullName(name);
        return file.GetFullPath();
    };
    const wxString scenePicture = beside("scene.png"), bar = beside("bar.png");
    const wxString chosen = beside("chosen.png"), notChosen = beside("not-chosen.png");
    const wxString walkCursor = beside("walk-cursor.png"), lookCursor = beside("look-cursor.png");
    if (!WriteSolidPng(scenePicture, 640, 480, 0x000060) || !WriteSolidPng(bar, 640, 80, 0x808080) ||
        !WriteSolidPng(chosen, 100, 80, 0x00C000) || !WriteSolidPng(notChosen, 100, 80, 0x800000) ||
        !WriteSolidPng(walkCursor, 16, 16, 0x00FFFF) || !WriteSolidPng(lookCursor, 16, 16, 0xFF00FF))
        return false;

    TBrelloquinGame game;
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    gameObject.SetPoint(XN_GameWindowResolution, wxPoint(640, 480), false);

    const TBrelloquinObject scene = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, "room");
    scene.SetSprite(XN_SceneSprite, ShellSprite(scenePicture, wxRect(0, 0, 640, 480)), false);
    scene.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 640, 480), false);
    scene.SetInt(XN_SceneBrightness, 100, false);
    gameObject.SetLink(XN_GameFirstScene, scene, false);

    const TBrelloquinObject verbs = game.CreateNamedObject(eInterfaces, gameObject, XN_GameInterfaces, "verbs");
    verbs.SetSprite(XN_InterfaceSprite, ShellSprite(bar, wxRect(0, 0, 640, 80)), false);
    verbs.SetInt(XN_InterfaceDisplacement, 1, false);
    verbs.SetBool(XN_InterfaceVisible, true, false);
    verbs.SetInt(XN_InterfaceVisibility, 100, false);
    verbs.SetInt(XN_InterfaceDestVisibility, 100, false);
    TBrelloquinObject walk;
    for (const auto& [name, x, picture] : {std::tuple{"walk", 0, walkCursor}, std::tuple{"look", 100, lookCursor}})
    {
        const TBrelloquinObject button = game.CreateNamedObject(eButtons, verbs, XN_InterfaceButtons, name);
        button.SetInt(XN_ButtonType, 3, false);
        button.SetPoints(XN_ButtonPolygon, {{x, 0}, {x + 99, 0}, {x + 99, 79}, {x, 79}}, false);
        TBrelloquinObject(&button.GetLink(XN_ButtonActiveSprite))
            .SetSprite(XN_SpriteSprite, ShellSprite(chosen, wxRect(0, 0, 100, 80), wxPoint(x, 0)), false);
        TBrelloquinObject(&button.GetLink(XN_ButtonInactiveSprite))
            .SetSprite(XN_SpriteSprite, ShellSprite(notChosen, wxRect(0, 0, 100, 80), wxPoint(x, 0)), false);
        const TBrelloquinObject cursor =
            game.CreateNamedObject(eCursors, gameObject, XN_GameCursors, wxString(name) + " cursor");
        FillCursorAnimation(cursor.GetLink(XN_CursorActiveAnimation), picture);
        FillCursorAnimation(cursor.GetLink(XN_CursorInactiveAnimation), picture);
        button.SetLink(XN_ButtonCursor, cursor, false);
        if (walk.IsEmpty())
            walk = button;
    }
    verbs.SetLink(XN_InterfaceStandardCommand, walk, false);

    const TBrelloquinObject hero = game.CreateNamedObject(eCharacters, gameObject, XN_GameCharacterLinks, "hero");
    const TBrelloquinObject start = game.CreateNamedObject(eObjects, scene, XN_SceneObjects, "hero start");
    start.SetPoint(XN_ObjectPosition, wxPoint(320, 300), false);
    hero.SetLink(XN_CharacterStartObject, start, false);
    TObjectList heroInterfaces;
    heroInterfaces.PushBack(verbs);
    hero.SetLinks(XN_CharacterInterfaces, heroInterfaces, false);
    hero.SetLink(XN_CharacterActiveCommand, walk, false);
    gameObject.SetLink(XN_GameFirstCharacter, hero, false);
    gameObject.SetLink(XN_GameActiveCommand, walk, false);
    return game.SaveFile(out, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (argc == 7 && wxString(argv[1]) == "--scene")
    {
        const wxFileName out{wxString(argv[2])};
        return WriteSceneGame(out, wxPoint(std::atoi(argv[3]), std::atoi(argv[4])), std::atoi(argv[5]),
                              std::atoi(argv[6]) == 1)
                   ? 0
                   : 1;
    }
    if (argc == 3 && wxString(argv[1]) == "--verbs")
        return WriteVerbsGame(wxFileName{wxString(argv[2])}) ? 0 : 1;
    if (argc >= 3 && wxString(argv[1]) == "--scripts")
    {
        const std::vector<wxString> scripts(argv + 3, argv + argc);
        return WriteSceneGame(wxFileName{wxString(argv[2])}, wxPoint(640, 480), 640, false, scripts) ? 0 : 1;
    }
    if (argc != 4 && argc != 7)
    {
        std::fprintf(stderr,
                     "usage: %s OUT.xml WIDTH HEIGHT [LOADING_WIDTH LOADING_HEIGHT RRGGBB]\n"
                     "       %s --scene OUT.xml WIDTH HEIGHT SCENE_WIDTH SCROLL_ON_EDGES\n"
                     "       %s --verbs OUT.xml\n"
                     "       %s --scripts OUT.xml SCRIPT...\n",
                     argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    const wxFileName out{wxString(argv[1])};
    ShellGameRecipe recipe;
    recipe.resolution = wxPoint(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 7)
    {
        const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
        const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[6], nullptr, 16));
        wxFileName picture(out);
        picture.SetFullName("loading.png");
        if (!WriteSolidPng(picture.GetFullPath(), width, height, colour))
            return 1;
        recipe.background = picture.GetFullPath();
        recipe.backgroundCutting = wxRect(0, 0, width, height);
    }
    return WriteShellGame(out.GetFullPath(), recipe) ? 0 : 1;
}
