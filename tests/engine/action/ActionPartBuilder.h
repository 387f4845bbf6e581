// AddActionPart: appends a part to an action of a test game, with the fields its command reads.
#pragma once

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"

inline TBrelloquinObject AddActionPart(TBrelloquinGame& game, const TBrelloquinObject& action, int command,
                                       const TBrelloquinObject& link = {}, int i = 0, int i2 = 0,
                                       const TBrelloquinObject& altLink = {}, int i3 = 0)
{
    TBrelloquinObject part;
    game.CreateObject(part, eActionParts, action, XN_ActionActionParts);
    part.SetInt(XN_ActionPartCommand, command, false);
    part.SetLink(XN_ActionPartLink, link, false);
    part.SetLink(XN_ActionPartAltLink, altLink, false);
    part.SetInt(XN_ActionPartInt, i, false);
    part.SetInt(XN_ActionPartAltInt, i2, false);
    part.SetInt(XN_ActionPartAltInt2, i3, false);
    return part;
}
