// TPlayerEngine: input dispatch. (Bodies to be written by the input work; they do nothing yet.)
#include "engine/shell/TPlayerEngine.h"

void TPlayerEngineBase::OnKeyUp(uint16_t, int, int) {}
void TPlayerEngine::OnButtonDown(const wxPoint&, int) {}
void TPlayerEngine::OnMouseMove(const wxPoint&) {}
void TPlayerEngine::OnClick(const wxPoint&, int) {}
void TPlayerEngine::OnHold(const wxPoint&) {}
void TPlayerEngine::OnKey(uint16_t, int, int) {}
bool TPlayerEngine::HandleRightClick() { return false; }
void TPlayerEngine::RunKeyBinding(uint16_t, int, int) {}
void TPlayerEngine::BuildKeyBindings() {}
void TPlayerEngine::RefreshHover() {}
