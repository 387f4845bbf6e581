// InterfaceFixtures: run-time interfaces over the small game of the button tests: the interface
// "Verbs" (commands "Walk" (standard), "Use" and "Give") with a background of a given size,
// buttons placed as rectangles, items, and an engine host that records the layouts and hover
// refreshes the interfaces ask for.
#pragma once

#include "engine/interface/ButtonFixtures.h"

#include "data/files/TSprite.h"
#include "engine/interface/TInterfaceHost.h"
#include "engine/interface/TRuntimeInterface.h"
#include "engine/scene/TItemDisplay.h"

#include <wx/filename.h>

#include <utility>
#include <vector>

namespace interfacetest {

using namespace buttontest;

// The engine as the interfaces see it.
class TFakeInterfaceHost : public TInterfaceHost
{
public:
    TFakeInterfaceHost() { Install(this); }
    ~TFakeInterfaceHost() override { Install(nullptr); }

    void LayoutInterfaces(bool placeAtMouse, TInterfaceBase* which) override
    {
        fLayouts.emplace_back(placeAtMouse, which);
    }
    void RefreshHover() override { ++fHoverRefreshes; }
    TRuntimeFontList* GetInterfaceFontList() override { return fFonts; }

    std::vector<std::pair<bool, TInterfaceBase*>> fLayouts;
    int fHoverRefreshes = 0;
    TRuntimeFontList* fFonts = nullptr;
};

// A picture of the file (it need not exist while nothing is drawn) cut at (0, 0), placed at position.
inline TSprite Picture(const wxString& path, int width, int height, const wxPoint& position = {0, 0})
{
    TSprite sprite{wxFileName(path)};
    sprite.SetCutting(wxRect(0, 0, width, height));
    sprite.SetPosition(position, 100);
    return sprite;
}

class TInterfaceWorld : public TButtonWorld
{
public:
    TInterfaceWorld()
    {
        fInterface.SetSprite(XN_InterfaceSprite, Picture("verbs.png", 100, 40), false);
        fInterface.SetInt(XN_InterfaceScrollStepSize, 1, false);
    }

    void SetCursor(int id, bool byCursorId) override { fCursors.emplace_back(id, byCursorId); }

    // A button of Verbs of that type whose border is the rectangle (interface coordinates).
    TBrelloquinObject MakeButtonAt(const wxString& name, int type, const wxRect& rect)
    {
        const TBrelloquinObject button = MakeButton(name, type);
        button.SetPoints(XN_ButtonPolygon,
                         {rect.GetTopLeft(), rect.GetTopRight(), rect.GetBottomRight(), rect.GetBottomLeft()},
                         false);
        return button;
    }
    // Items "Item0" .. of the game.
    TObjectList MakeItems(int count)
    {
        TObjectList items;
        for (int i = 0; i < count; ++i)
            items.PushBack(MakeItem(wxString::Format("Item%d", i)));
        return items;
    }

    TFakeInterfaceHost fHost;
    std::vector<std::pair<int, bool>> fCursors;
};

} // namespace interfacetest
