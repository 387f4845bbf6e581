// TPlayerEngine: the run-time interfaces: building them at game start, the active ones of the
// current character, placing them around the scene view, drawing them, the pointer over them, and
// the services through which characters and interfaces reach them.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/interface/TRuntimeInterface.h"
#include "engine/scene/ClampToInt.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"

#include <algorithm>
#include <cstdint>

namespace {

// Values of InterfaceDisplacement.
enum
{
    eDisplacementTop = 0,
    eDisplacementBottom = 1,
    eDisplacementLeft = 2,
    eDisplacementRight = 3,
    eDisplacementAbsolute = 4,
    eDisplacementRelative = 5,
};

// An interface docked at the start (top or left) of the space the scene keeps along one axis takes
// a band of its size (of its own extent without one) off that space; its coordinate on the axis.
int64_t DockAtStart(int64_t& start, int64_t& extent, int64_t size, int64_t own)
{
    const int64_t at = start;
    const int64_t band = size >= 1 ? size : own;
    start += band;
    extent -= band;
    return at;
}

// An interface docked at the end (bottom or right): its size comes off the space and its own
// extent ends where the space ended; without a size its own extent comes off and it starts there.
int64_t DockAtEnd(int64_t start, int64_t& extent, int64_t size, int64_t own)
{
    if (size >= 1) {
        const int64_t at = start + extent - own;
        extent -= size;
        return at;
    }
    extent -= own;
    return start + extent;
}

// A coordinate before the window's start moves to 0; one whose extent ends past the window's end
// moves back until it ends there.
int64_t KeepInWindow(int64_t at, int64_t own, int64_t window)
{
    if (at < 0)
        return 0;
    if (at + own > window)
        return window - own;
    return at;
}

// Interfaces are hidden by the game, or in a menu scene when the game hides them there.
bool InterfacesHidden(const TBrelloquinObject& game)
{
    if (game.GetBool(XN_GameHideInterfaces))
        return true;
    return game.GetBool(XN_GameAutoHideInterfacesInMenu) &&
           game.GetLink(XN_GameCurrentScene).GetBool(XN_SceneIsMenu);
}

} // namespace

void TPlayerEngineBase::DrawInterfaces()
{
    if (!fGame)
        return;
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    if (game.IsEmpty() || game.GetLink(XN_GameCurrentScene).IsEmpty() || InterfacesHidden(game))
        return;
    // The first active interface ends on top.
    for (auto it = fActiveInterfaces.rbegin(); it != fActiveInterfaces.rend(); ++it)
        (*it)->Draw();
}

void TPlayerEngine::BuildInterfaces()
{
    // A second game start builds the interfaces anew instead of adding a second set.
    DeleteInterfaces();
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    TObjectList interfaces;
    game.GetSortedLinks(XN_GameInterfaces, interfaces);
    for (const auto& object : interfaces)
        fInterfaces.push_back(new TRuntimeInterface(*object));
}

void TPlayerEngine::DeleteInterfaces()
{
    fHoveredInterfaces.clear();
    fActiveInterfaces.clear();
    for (TRuntimeInterface* runtime : fInterfaces)
        delete runtime;
    fInterfaces.clear();
}

void TPlayerEngine::RebuildActiveInterfaces()
{
    fActiveInterfaces.clear();
    if (!fCurrentCharacter)
        return;
    fCurrentCharacter->GetInterfaces(fActiveInterfaces);
    for (TRuntimeInterface* runtime : fActiveInterfaces)
        runtime->UpdateButtonConditions(false);
}

void TPlayerEngine::UpdateAllCharacterInterfaces()
{
    for (TRuntimeCharacterBase* character : fCharacters)
        character->UpdateInterfaces();
}

void TPlayerEngine::AdoptInterfaceCommand()
{
    if (!fCurrentCharacter)
        return;
    std::vector<TRuntimeInterface*> interfaces;
    fCurrentCharacter->GetInterfaces(interfaces);
    for (TRuntimeInterface* runtime : interfaces) {
        const TBrelloquinObject& command = runtime->GetLink(XN_InterfaceActiveCommand);
        if (!command.IsEmpty()) {
            fCurrentCharacter->SetLink(XN_CharacterActiveCommand, TBrelloquinObject(command), true);
            return;
        }
    }
}

void TPlayerEngine::LayoutInterfaces(bool placeAtMouse, TInterfaceBase* which)
{
    if (which && std::find(fActiveInterfaces.begin(), fActiveInterfaces.end(), which) == fActiveInterfaces.end())
        return;
    const int64_t windowWidth = fWindowSize.x;
    const int64_t windowHeight = fWindowSize.y;
    int64_t left = 0;
    int64_t top = 0;
    int64_t width = windowWidth;
    int64_t height = windowHeight;

    if (!fScene->IsMenuActive()) {
        for (TRuntimeInterface* runtime : fActiveInterfaces) {
            if (runtime->IsEmpty() || !runtime->IsVisible())
                continue;
            const int64_t size = runtime->GetInt(XN_InterfaceSize);
            const int64_t ownWidth = runtime->GetWidth();
            const int64_t ownHeight = runtime->GetHeight();
            int64_t x = 0;
            int64_t y = 0;
            switch (runtime->GetInt(XN_InterfaceDisplacement)) {
            case eDisplacementTop:
                y = DockAtStart(top, height, size, ownHeight);
                break;
            case eDisplacementBottom:
                y = DockAtEnd(top, height, size, ownHeight);
                break;
            case eDisplacementLeft:
                x = DockAtStart(left, width, size, ownWidth);
                break;
            case eDisplacementRight:
                x = DockAtEnd(left, width, size, ownWidth);
                break;
            case eDisplacementAbsolute: {
                const wxPoint offset = runtime->GetPoint(XN_InterfaceOffset);
                x = offset.x;
                y = offset.y;
                break;
            }
            case eDisplacementRelative: {
                if (placeAtMouse && runtime == which) {
                    const wxPoint offset = runtime->GetPoint(XN_InterfaceOffset);
                    x = int64_t{fMousePosition.x} - offset.x;
                    y = int64_t{fMousePosition.y} - offset.y;
                } else {
                    x = runtime->GetOrigin().x;
                    y = runtime->GetOrigin().y;
                }
                x = KeepInWindow(x, ownWidth, windowWidth);
                y = KeepInWindow(y, ownHeight, windowHeight);
                break;
            }
            default:
                break;
            }
            runtime->SetOrigin(ClampToInt(x), ClampToInt(y));
            runtime->SetSceneSize(ClampToInt(ownWidth), ClampToInt(ownHeight));
            // An interface beyond the window's edge shows nothing rather than a negative size.
            runtime->SetViewSize(ClampToInt(std::max<int64_t>(0, std::min(ownWidth, windowWidth - x))),
                                 ClampToInt(std::max<int64_t>(0, std::min(ownHeight, windowHeight - y))));
        }
    }

    fScene->SetOrigin(ClampToInt(left), ClampToInt(top));
    fScene->SetViewSize(ClampToInt(std::max<int64_t>(0, width)), ClampToInt(std::max<int64_t>(0, height)));
    const TScrollView::TScrollPositionF scroll = fScene->GetScrollPositionF();
    fScene->SetScrollX(static_cast<float>(scroll.x));
    fScene->SetScrollY(static_cast<float>(scroll.y));
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    const TScrollView::TScrollPositionF clamped = fScene->GetScrollPositionF();
    game.SetPoint(XN_GameScrollPosition, wxPoint(static_cast<int>(clamped.x), static_cast<int>(clamped.y)), false);
}

void TPlayerEngine::LayoutInterfaces()
{
    LayoutInterfaces(false, nullptr);
}

TRuntimeInterface* TPlayerEngine::FindActiveInterface(const TBrelloquinObject& object) const
{
    for (TRuntimeInterface* runtime : fActiveInterfaces)
        if (*runtime == object)
            return runtime;
    return nullptr;
}

TDisplayObject* TPlayerEngine::FindInterfaceButton(const TBrelloquinObject& object) const
{
    for (TRuntimeInterface* runtime : fActiveInterfaces)
        if (TDisplayObject* button = runtime->FindButtonOf(object))
            return button;
    return nullptr;
}

bool TPlayerEngine::UpdateInterfaceHover(const wxPoint& point)
{
    std::vector<TBrelloquinObject> previous;
    previous.swap(fHoveredInterfaces);
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    if (!InterfacesHidden(game))
        for (TRuntimeInterface* runtime : fActiveInterfaces) {
            if (!runtime->ContainsPoint(point))
                continue;
            if (fHoveredInterfaces.empty())
                fCommandState.SetObjectUnderMouse(runtime->FindButtonAt(point));
            fHoveredInterfaces.emplace_back(*runtime);
        }
    const bool hovered = !fHoveredInterfaces.empty();
    if (!hovered)
        fCommandState.SetObjectUnderMouse(fScene->FindObjectAt(point));
    for (const TBrelloquinObject& left : previous)
        if (std::find(fHoveredInterfaces.begin(), fHoveredInterfaces.end(), left) == fHoveredInterfaces.end())
            if (TActionService* actions = TActionService::Get())
                actions->StartAction(left.GetLink(XN_InterfaceLeaveAction));
    return hovered;
}

void TPlayerEngine::DeactivateOwnedInterfaces()
{
    for (TRuntimeInterface* runtime : fActiveInterfaces) {
        TBrelloquinObject owner;
        runtime->GetParent(owner);
        if (!owner.IsEmpty() && owner.GetId().fTableId == eCharacters)
            runtime->DeactivateButtons();
    }
}

void TPlayerEngine::GetAllInterfaces(std::vector<TRuntimeInterface*>& interfaces)
{
    interfaces = fInterfaces;
}

void TPlayerEngine::GetActiveInterfaces(std::vector<TRuntimeInterface*>& interfaces) const
{
    interfaces = fActiveInterfaces;
}

const TBrelloquinObject& TPlayerEngine::GetInterfaceObject(TRuntimeInterface& runtimeInterface)
{
    return runtimeInterface;
}

void TPlayerEngine::DeactivateButtons(TRuntimeInterface& runtimeInterface)
{
    runtimeInterface.DeactivateButtons();
}

void TPlayerEngine::UpdateItems(TRuntimeInterface& runtimeInterface, const TObjectList& items)
{
    runtimeInterface.UpdateItems(items);
}

TRuntimeFontList* TPlayerEngine::GetInterfaceFontList()
{
    return fFontList;
}
