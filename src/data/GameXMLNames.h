// GameXMLNames: the game's part of the XML name vocabulary (ids 52 to 636), as enumerators
// XN_<name> usable as field ids.
#pragma once

enum TGameXMLName : int
{
#define XML_NAME(id, identifier, text) XN_##identifier = id,
#include "data/GameXMLNames.def"
#undef XML_NAME
};

// The first and last game name; the generic names occupy the ids below the first.
constexpr int kFirstGameXMLName = XN_BrelloquinAdventure;
constexpr int kLastGameXMLName = XN_BrelloquinAdventureMax;
