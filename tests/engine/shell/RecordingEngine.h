// RecordingEngine: an engine base whose input, update and console operations only write down
// that they were called ("move 3,4", "click 3,4 0", "key 0 27 0", "update", "draw", "console"...), for
// tests of what calls the engine and in which order.
#pragma once

#include "engine/shell/TPlayerEngineBase.h"

#include <wx/string.h>

#include <string>
#include <vector>

class RecordingEngine : public TPlayerEngineBase
{
public:
    void DrawConsole() override { fCalls.push_back("console"); }
    bool DrawTexts() override
    {
        fCalls.push_back("texts");
        return false;
    }
    bool DrawDialog() override
    {
        fCalls.push_back("dialog");
        return false;
    }
    void OnButtonDown(const wxPoint& point, int button) override
    {
        fCalls.push_back(wxString::Format("down %d,%d %d", point.x, point.y, button).ToStdString());
    }
    void OnMouseMove(const wxPoint& point) override
    {
        fCalls.push_back(wxString::Format("move %d,%d", point.x, point.y).ToStdString());
    }
    void OnClick(const wxPoint& point, int kind) override
    {
        fCalls.push_back(wxString::Format("click %d,%d %d", point.x, point.y, kind).ToStdString());
    }
    void OnHold(const wxPoint& point) override
    {
        fCalls.push_back(wxString::Format("hold %d,%d", point.x, point.y).ToStdString());
    }
    void OnKey(uint16_t character, int keyCode, int modifiers) override
    {
        fCalls.push_back(wxString::Format("key %d %d %d", character, keyCode, modifiers).ToStdString());
    }
    void Update() override
    {
        fCalls.push_back("update");
        fMouseAtUpdate.push_back(fMousePosition);
    }
    // The frame draw of the base view.
    void Draw() override { fCalls.push_back("draw"); }
    // What the engine derives from the game object's GameHoldTime.
    void SetHoldTime(int milliseconds) { fHoldTime = milliseconds; }

    std::vector<std::string> fCalls;
    // The stored mouse position at each update.
    std::vector<wxPoint> fMouseAtUpdate;
};
