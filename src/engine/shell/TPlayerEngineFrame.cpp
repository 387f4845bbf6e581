// TPlayerEngine: the frame. (Bodies to be written by the frame work; they do nothing yet.)
#include "engine/shell/TPlayerEngine.h"

void TPlayerEngineBase::Draw() {}
void TPlayerEngineBase::UpdateEdgeScrolling() {}
void TPlayerEngine::Update() {}
void TPlayerEngine::DrawConsole() {}
void TPlayerEngine::UpdateWalkingSounds() {}
void TPlayerEngine::UpdateIdleAnimations() {}
void TPlayerEngine::UpdateCharacters() {}
void TPlayerEngine::FinishAllWalks() {}
