// TSceneRuntime: the savegame slots of a menu scene: its areas, one slot per savegame file,
// paging through them, selecting one and drawing the shown page.
#include "engine/scene/TSceneRuntime.h"

#include "data/files/GameXMLNames.h"
#include "engine/scene/TSavegameArea.h"
#include "engine/shell/TSaveGameSlot.h"
#include "render/gl/TRuntimeFontList.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Deletes every pointer the vector holds and empties it, so the vector can be refilled without
// leaving deleted entries in it.
template <class T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* entry : list)
        delete entry;
    list.clear();
}

} // namespace

void TSceneRuntime::BuildSaveAreas()
{
    // Paging and selection are reset first, so a scene that is not a menu, or has no savegame
    // areas, keeps no stale page or selection.
    fSelectedSlot = -1;
    fFirstShownSlot = 0;
    if (fScene.IsEmpty() || !fScene.GetBool(XN_SceneIsMenu))
        return;
    TRectList areas;
    fScene.GetRects(XN_SceneSavegameAreas, areas);
    for (const wxRect& area : areas)
        fSaveAreas.push_back(new TSavegameArea(area));
    if (fSaveAreas.empty())
        return;
    // Every slot is made with the first area's size, so areas of other sizes still show slots of
    // that size.
    fSlotSize = wxPoint(areas.front().width, areas.front().height);
    fSavegameFont = fScene.GetLink(XN_SceneSavegameFont);
    RefreshSaveSlots();
}

void TSceneRuntime::ClearSaveSlots()
{
    DeleteAll(fSaveAreas);
    DeleteAll(fSaveSlots);
}

TSaveGameSlot* TSceneRuntime::MakeSaveSlot(int number)
{
    // When the scene links no savegame font, the slots get no font list and so draw no titles.
    TRuntimeFontList* fonts = fSavegameFont.IsEmpty() ? nullptr : fFontList;
    return new TSaveGameSlot(false, number, fSlotSize.x, fSlotSize.y, fonts);
}

void TSceneRuntime::RefreshSaveSlots()
{
    DeleteAll(fSaveSlots);
    // A selection would now name another savegame.
    fSelectedSlot = -1;
    // Slots are made only when the scene has areas; a failed listing also leaves the slot list
    // empty.
    if (fSaveAreas.empty())
        return;
    std::vector<int> numbers;
    if (!TSaveGameSlot::ListSaveGames(numbers))
        return;

    fFirstShownSlot = 0;
    // The loop moves the first shown slot on by whole steps until at most one page of slots
    // follows it. With 7 savegames, 3 areas and step 2, the first slot goes 0, 2, 4, so slots 4 to
    // 6 show. A step of 0 keeps the first page.
    const int step = std::abs(fScene.GetInt(XN_SceneSavegameScrollStep));
    const int areas = static_cast<int>(fSaveAreas.size());
    if (step != 0)
        for (int n = static_cast<int>(numbers.size()); n > areas; n -= step)
            fFirstShownSlot += step;
    if (fFontList && !fSavegameFont.IsEmpty())
        fFontList->SelectFont(fSavegameFont);
    for (int number : numbers)
        fSaveSlots.push_back(MakeSaveSlot(number));
    LayoutSaveSlots();
}

void TSceneRuntime::LayoutSaveSlots()
{
    // Only the slots of the page shown read their files.
    const int shownEnd = fFirstShownSlot + static_cast<int>(fSaveAreas.size());
    for (int i = 0; i < static_cast<int>(fSaveSlots.size()); i++)
        fSaveSlots[i]->SetActive(i >= fFirstShownSlot && i < shownEnd);
}

void TSceneRuntime::ScrollSavegames(bool up)
{
    const int step = fScene.IsEmpty() ? 0 : fScene.GetInt(XN_SceneSavegameScrollStep);
    const int previous = fFirstShownSlot;
    int first = up ? fFirstShownSlot - step : fFirstShownSlot + step;
    if (first < 0)
        first = 0;
    // A first slot equal to the slot count is accepted: that page is empty, and selecting its
    // first area lets GetSelectedSlot(true) make a new slot there.
    if (first > static_cast<int>(fSaveSlots.size()))
        first = previous;
    fFirstShownSlot = first;
    LayoutSaveSlots();
}

void TSceneRuntime::SelectSlotAt(const wxPoint& point)
{
    for (size_t i = 0; i < fSaveAreas.size(); i++)
        if (fSaveAreas[i]->HitTest(point))
        {
            // The index may lie past the last slot, on an empty part of the page; GetSelectedSlot
            // decides what that selection means.
            fSelectedSlot = fFirstShownSlot + static_cast<int>(i);
            return;
        }
}

TSaveGameSlot* TSceneRuntime::GetSelectedSlot(bool create)
{
    if (fSelectedSlot < 0)
        return nullptr;
    if (fSelectedSlot < static_cast<int>(fSaveSlots.size()))
        return fSaveSlots[fSelectedSlot];
    if (!create)
        return nullptr;
    // With no slots, the first new slot gets number 0.
    const int number = fSaveSlots.empty() ? 0 : fSaveSlots.back()->GetNumber() + 1;
    if (!TSaveGameSlot::IsValidNumber(number))
        return nullptr;
    fSaveSlots.push_back(MakeSaveSlot(number));
    // The selection now names the new slot, wherever on the page it was made.
    fSelectedSlot = static_cast<int>(fSaveSlots.size()) - 1;
    return fSaveSlots.back();
}

void TSceneRuntime::DrawSaveSlots()
{
    if (fSaveSlots.empty())
        return;
    // The last page may hold fewer slots than areas, so drawing stops at the last slot. Slot i is
    // drawn in area i minus the first shown slot, and the savegame font is selected again before
    // each one.
    const size_t end = std::min(fSaveSlots.size(), static_cast<size_t>(fFirstShownSlot) + fSaveAreas.size());
    for (size_t i = static_cast<size_t>(fFirstShownSlot); i < end; i++)
    {
        if (fFontList && !fSavegameFont.IsEmpty())
            fFontList->SelectFont(fSavegameFont);
        fSaveSlots[i]->SetArea(fSaveAreas[i - fFirstShownSlot]->GetArea());
        fSaveSlots[i]->Draw();
    }
}
