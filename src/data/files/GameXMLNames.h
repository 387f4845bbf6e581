// GameXMLNames: the game's part of the XML name vocabulary (ids 52 to 636), as enumerators
// XN_<name> usable as field ids, and their once-per-process registration after the generic names.
#pragma once

enum EGameXMLName : int
{
#define XML_NAME(id, identifier, text) XN_##identifier = id,
#include "data/files/GameXMLNames.def"
#undef XML_NAME
};

// The first and last game name; the generic names occupy the ids below the first.
constexpr int kFirstGameXMLName = XN_BrelloquinAdventure;
constexpr int kLastGameXMLName = XN_BrelloquinAdventureMax;

// Registers the game names after the generic ones, in id order; later calls do nothing. A
// vocabulary that cannot take them in order is fatal: no game database may exist with a partial one.
void CreateXMLNames();
