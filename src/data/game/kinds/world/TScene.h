// TScene: the kind of the Scenes table: a place of the game or a menu; its shown name, the sound
// files it uses and the console listing of all scenes.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"
#include "data/files/ValueLists.h"

#include <wx/arrstr.h>

class TBrelloquin;

class TScene : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TScene)
    using TBrelloquinObject::GetName;

    // Owns a name text; music at volume 100, balance 0; no edge scrolling; savegame step 1.
    static void OnCreate(const TBrelloquinObject& scene);
    // Full brightness.
    static void OnAfterRead(const TBrelloquinObject& scene);

    // The shown name: the SceneName text in the current language.
    wxString& GetName(wxString& name) const;

    // The sound and music files the scene's actions and its objects' actions play, then its
    // background music; a file used twice is listed twice.
    void CollectSoundFiles(TPathList& files) const;

    // Appends the console listing of all scenes of the game.
    static void ListAll(wxArrayString& lines, const TBrelloquin& game);
};
