// TScene: the kind of the Scenes table: a place of the game or a menu; its shown name, the sound
// files it uses and the console listing of all scenes.
#pragma once

#include "data/ObjectKind.h"

class TScene : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TScene)

    // Owns a name text; music at volume 100, balance 0; no edge scrolling; savegame step 1.
    static void OnCreate(const TBrelloquinObject& scene);
    // Full brightness.
    static void OnAfterRead(const TBrelloquinObject& scene);
};
