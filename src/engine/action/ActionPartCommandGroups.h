// ActionPartCommandGroups: the handlers of the command groups kept in their own files, for the
// table of commands by number.
#pragma once

// A forward declaration is enough because every handler here takes TActionCall by reference; the
// command table in ActionPartCommands.cpp maps numbers to these functions.
struct TActionCall;

namespace actionpart {

// Walking and following (ActionPartCharacterCommands.cpp).
void WalkToObject(TActionCall& call);
void WalkToPoint(TActionCall& call);
void WalkToObjectAndWait(TActionCall& call);
// Stops the call while the linked character walks, except in skip mode.
void WaitForWalk(TActionCall& call);
void StopWalking(TActionCall& call);
void Follow(TActionCall& call);
void StopFollowing(TActionCall& call);

// Character state (ActionPartCharacterCommands.cpp).
void SetCurrentCharacter(TActionCall& call);
void PlaceCharacterAtObject(TActionCall& call);
void PlaceCharacterAtPoint(TActionCall& call);
void SetOutfit(TActionCall& call);
void SetCommentSet(TActionCall& call);
// Has no effect unless the character is standing.
void SetDirection(TActionCall& call);
// Writes the speed to the character's current outfit.
void SetSpeed(TActionCall& call);
void SetWalkingSound(TActionCall& call);
void SetFont(TActionCall& call);
void SetActive(TActionCall& call);
void SetAnimIndex(TActionCall& call);
// Does nothing when either character is missing or both are the same.
void MoveAllItems(TActionCall& call);
void FadeCharacter(TActionCall& call);
void FadeObject(TActionCall& call);
// Passes when the link equals the current character, otherwise opens a skipped block.
void IfCurrentCharacter(TActionCall& call);
// Compares the character's scene with AltLink or, when that is empty, the scene shown.
void IfCharacterInScene(TActionCall& call);

// Scenes and scrolling (ActionPartSceneCommands.cpp).
void ChangeScene(TActionCall& call);
void ChangeToCharacterScene(TActionCall& call);
void ChangeToObjectScene(TActionCall& call);
void SetSceneCountdown(TActionCall& call);
void SetWaySystem(TActionCall& call);
void SetLightMap(TActionCall& call);
void SetBrightness(TActionCall& call);
void SetScrollableWidth(TActionCall& call);
void SetScrollableHeight(TActionCall& call);
void SetSnoopMode(TActionCall& call);
void Quake(TActionCall& call);
void ScrollToObject(TActionCall& call);
void ScrollToPoint(TActionCall& call);
void SetScrollCharacter(TActionCall& call);

// Cursor, hiding, fades, the command state and items (ActionPartStateCommands.cpp).
void SetCursor(TActionCall& call);
void HideCursor(TActionCall& call);
void HideInterfaces(TActionCall& call);
void SetFadeEffect(TActionCall& call);
void SaveObject(TActionCall& call);
void RestoreObject(TActionCall& call);
void ClearSavedObject(TActionCall& call);
void SetItem(TActionCall& call);
void ClearItems(TActionCall& call);
void GiveOrTakeItem(TActionCall& call);

// Sound (ActionPartSoundCommands.cpp).
void PlaySound(TActionCall& call);
void PlaySoundLoop(TActionCall& call);
void StopSound(TActionCall& call);
void WaitForSound(TActionCall& call);
void SetSoundVolume(TActionCall& call);
void SetVolumes(TActionCall& call);
void SetSceneMusic(TActionCall& call);

// Scripts and the object under the mouse (ActionPartScriptCommands.cpp).
void RunScriptObject(TActionCall& call);
void RunScriptText(TActionCall& call);
void IfObjectUnderMouse(TActionCall& call);

// Texts and dialogs (ActionPartTextCommands.cpp).
void ShowCharacterText(TActionCall& call);
void ShowTextAtPoint(TActionCall& call);
void SkipText(TActionCall& call);
void ShowDialog(TActionCall& call);
void EndDialog(TActionCall& call);
void SetTextOutput(TActionCall& call);
void SetTextSpeed(TActionCall& call);
void SetLanguage(TActionCall& call);

// Interfaces and buttons (ActionPartInterfaceCommands.cpp).
void ShowHideInterface(TActionCall& call);
void FadeInterface(TActionCall& call);
void ReplaceInterface(TActionCall& call);
void SetActiveCommand(TActionCall& call);
void HighlightButton(TActionCall& call);

// Savegames (ActionPartSavegameCommands.cpp).
void DeleteSaveGame(TActionCall& call);
void IfSaveGameExists(TActionCall& call);
void SaveOrLoadGame(TActionCall& call);
void SaveOrLoadMenuGame(TActionCall& call);
void ScrollSavegames(TActionCall& call);

// Cutscenes (CutsceneSkip.cpp).
void Cutscene(TActionCall& call);

} // namespace actionpart
