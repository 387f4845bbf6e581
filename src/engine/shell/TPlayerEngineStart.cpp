// TPlayerEngine: game start and characters. (Bodies to be written by the game-start work; they do
// nothing yet.)
#include "engine/shell/TPlayerEngine.h"

void TPlayerEngine::InitRuntime() {}
void TPlayerEngine::CreateCharacters() {}
void TPlayerEngine::BuildFonts() {}
void TPlayerEngine::RunDefinitionScripts() {}
void TPlayerEngine::RestartScene() {}
void TPlayerEngine::RunStartAction() {}
void TPlayerEngine::SetCurrentCharacter(const TBrelloquinObject&, bool, const TBrelloquinObject&) {}
TRuntimeCharacterBase* TPlayerEngine::GetCharacter(const TBrelloquinObject&) const { return fCurrentCharacter; }
TRuntimeCharacterBase* TPlayerEngine::GetCharacterOrCurrent(const TBrelloquinObject&) const { return fCurrentCharacter; }
TRuntimeCharacterBase* TPlayerEngine::FindCharacter(const TBrelloquinObject&) const { return nullptr; }
