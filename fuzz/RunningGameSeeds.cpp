// RunningGameSeeds OUT_DIR: writes the seed corpus of RunningGameFuzz: the demo game's document
// (taken from the container the demo's writer makes) alone, and with input scripts that play it
// from the demo's layout table: the walk through the garden and the hall, the menu with a save and
// a load, and a run of the other inputs (holds, drags, right clicks, focus, resizes); and the
// document with links into other tables than their fields name, played.
#include "RunningGame.h"

#include "DemoGame.h"
#include "DemoLayout.h"
#include "data/files/TComposedFile.h"
#include "data/files/TDataFile.h"
#include "data/files/TMemoryBuffer.h"
#include "data/files/TScrambleKeys.h"
#include "data/game/kinds/core/GameTables.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace RunningGame;

// Builds a script from the demo's layout.
class TScript
{
public:
    TScript& Op(TOperation operation)
    {
        fBytes += static_cast<char>(operation);
        return *this;
    }
    TScript& At(TOperation operation, demo::ELayout place)
    {
        const demo::TLayoutEntry& entry = demo::Layout(place);
        const wxPoint point = entry.width > 0 ? entry.Centre() : entry.Point();
        Op(operation);
        AppendPoint(fBytes, point.x, point.y, demo::kWidth, demo::kHeight);
        return *this;
    }
    // A click, and time enough after it that the next one is not a double click.
    TScript& Click(demo::ELayout place) { return At(eMove, place).At(eLeftClick, place).Wait(500); }
    TScript& Key(char character)
    {
        Op(eKey);
        fBytes += character;
        return *this;
    }
    TScript& Focus(int state)
    {
        Op(eFocus);
        fBytes += static_cast<char>(state);
        return *this;
    }
    TScript& Resize(int width, int height)
    {
        Op(eResize);
        fBytes += static_cast<char>(width);
        fBytes += static_cast<char>(height);
        return *this;
    }
    // Passes of at most half a second: a character walks no further in one pass.
    TScript& Wait(int milliseconds)
    {
        constexpr int kStepsAPass = 500 / kWaitStepMs;
        for (int steps = (milliseconds + kWaitStepMs - 1) / kWaitStepMs; steps > 0; steps -= kStepsAPass)
        {
            Op(eWait);
            fBytes += static_cast<char>(std::min(steps, kStepsAPass));
        }
        return *this;
    }
    const std::string& Bytes() const { return fBytes; }

private:
    std::string fBytes;
};

// Each step waits until the character has walked and its text has gone: a click while a text
// shows only skips the text.
std::string Walkthrough()
{
    using namespace demo;
    constexpr int kStepMs = 6000;
    TScript script;
    script.Wait(500).Click(kTakeButton).Click(kKey).Wait(kStepMs);
    script.Click(kUseButton).Click(kWell).Wait(kStepMs);
    // The key from the inventory on the door, then into the hall; Escape skips the cutscene.
    script.Click(kUseButton).Click(kSlot1).Click(kDoor).Wait(kStepMs).Click(kOpenDoor).Wait(kStepMs);
    script.Op(eEscape).Wait(1000).Click(kUseButton).Click(kKeeper).Wait(kStepMs);
    script.Click(kChoice2).Wait(kStepMs).Click(kChoice1).Wait(kStepMs);
    return script.Bytes();
}

std::string Menu()
{
    using namespace demo;
    TScript script;
    script.Wait(300).Key('m').Wait(300).Click(kSaveArea).Click(kSaveButton).Wait(500).Click(kBackButton);
    script.Wait(300).Click(kTakeButton).Click(kKey).Wait(3000);
    script.Key('m').Wait(300).Click(kSaveArea).Click(kSaveArea).Wait(500).Click(kBackButton).Wait(500).Key('q');
    return script.Bytes();
}

std::string OtherInput()
{
    using namespace demo;
    TScript script;
    script.Wait(300).At(eLeftPress, kHeroStart).Wait(1500).At(eLeftRelease, kFarPoint).Wait(2000);
    script.At(eRightClick, kGardenProbe).At(eRightClick, kChest).Click(kChest).Wait(1000);
    script.At(eLeftPress, kSlot1).At(eMove, kWell).At(eLeftRelease, kWell);
    script.At(eLeftClick, kGardenFloor).At(eLeftClick, kGardenFloor);
    script.Focus(0).Op(eIdle).Focus(3).Resize(128, 128).Wait(1000);
    script.Key('\t').Key('x').Op(eEscape).Wait(500).Key('q');
    return script.Bytes();
}

// Every operation in turn over the whole window, longer than a run takes: the longest seed sets
// the input size the fuzzer keeps to, and so leaves the other scripts room to grow.
std::string EveryOperation()
{
    std::string bytes;
    for (int step = 0; step < 1200; ++step)
    {
        const int operation = step % eOperationCount;
        bytes += static_cast<char>(operation);
        // The argument bytes of each operation, in the order of TOperation.
        constexpr int kArguments[eOperationCount] = {0, 2, 2, 2, 2, 2, 1, 0, 1, 1, 2};
        const int argumentCount = kArguments[operation];
        for (int argument = 0; argument < argumentCount; ++argument)
            bytes += static_cast<char>((step * 37 + argument * 101) % 256);
    }
    return bytes;
}

// The attributes of a link to the object whose element begins with start, an object of the table;
// empty when the document has no such element.
std::string ObjectIds(const std::string& document, const std::string& start, int tableId)
{
    const size_t at = document.find(start);
    const size_t id = at == std::string::npos ? at : document.find(" id=\"", at);
    const size_t end = id == std::string::npos ? id : document.find('"', id + 5);
    if (end == std::string::npos)
        return {};
    return "id=\"" + document.substr(id + 5, end - id - 5) + "\" tableId=\"" + std::to_string(tableId) + "\"";
}

// Points the first link of the field, after the start of the holder's element, at the object of
// the ids (a single link, or the first entry of a link list); false when there is none.
bool Retarget(std::string& document, const std::string& holder, const std::string& field, const std::string& ids)
{
    const size_t at = document.find(holder);
    if (at == std::string::npos || ids.empty())
        return false;
    const size_t single = document.find("<" + field + " ", at);
    const size_t list = document.find("<" + field + ">", at);
    const size_t fieldAt = std::min(single, list);
    if (fieldAt == std::string::npos)
        return false;
    const size_t regionEnd = fieldAt == single ? document.find("/>", fieldAt) : document.find("</" + field + ">", fieldAt);
    const size_t id = document.find(" id=\"", fieldAt);
    const size_t table = id == std::string::npos ? id : document.find(" tableId=\"", id);
    const size_t end = table == std::string::npos ? table : document.find('"', table + 10);
    if (end == std::string::npos || end > regionEnd)
        return false;
    document.replace(id + 1, end - id, ids);
    return true;
}

// The demo's document with links into other tables than their fields name: a mirror, the hero's
// start object, font and outfit, an outfit's walk animation (owned) and the game's font, pointed
// at a condition or at the first scene.
bool WithWrongTableLinks(std::string& document, int mirrorTable)
{
    const std::string condition = ObjectIds(document, "<Condition name=\"DoorOpen\"", eConditions);
    const std::string scene = ObjectIds(document, "<Scene ", eScenes);
    const std::string& mirrored = mirrorTable == eScenes ? scene : condition;
    return Retarget(document, "<Animation ", "AnimationMirror", mirrored) &&
           Retarget(document, "<Character name=\"Hero\"", "CharacterStartObject", scene) &&
           Retarget(document, "<Character name=\"Hero\"", "CharacterFont", condition) &&
           Retarget(document, "<Character name=\"Hero\"", "CharacterCurrentOutfit", condition) &&
           Retarget(document, "<Outfit ", "OutfitWalkAnimations", scene) &&
           Retarget(document, "<Game ", "GameActionTextFont", condition);
}

// The document of the demo game: the last entry of its container.
bool ReadDemoDocument(const wxString& folder, std::string& document)
{
    const wxString path = folder + "/" + kContainerName;
    TComposedFile container;
    TDataFile entry;
    TMemoryBuffer bytes;
    if (!container.Open(wxFileName(path), TScrambleKeys::GetDataFileKey(), -1) || container.GetEntryCount() == 0 ||
        !container.OpenEntry(entry, path, container.GetEntryCount() - 1) ||
        entry.ReadAll(bytes, 0) != entry.GetLength() || entry.IsScrambled() || entry.IsCompressed())
        return false;
    document.assign(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetLength()));
    return true;
}

bool WriteSeed(const wxString& path, const std::string& document, const std::string& script)
{
    std::string bytes = document;
    if (!script.empty())
        bytes += '\0' + script;
    wxFFile out(path, "wb");
    return out.IsOpened() && out.Write(bytes.data(), bytes.size()) == bytes.size() && out.Close();
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    const wxString out = wxString::FromUTF8(argv[1]);
    const wxString staging = out + "/demo-staging";
    std::string document;
    const bool read = demo::WriteDemo(staging) && ReadDemoDocument(staging, document);
    wxFileName::Rmdir(staging, wxPATH_RMDIR_RECURSIVE);
    if (!read)
    {
        wxLogError("The demo game's document could not be written");
        return 1;
    }
    std::string mirroringACondition = document;
    std::string mirroringAScene = document;
    if (!WithWrongTableLinks(mirroringACondition, eConditions) || !WithWrongTableLinks(mirroringAScene, eScenes))
    {
        wxLogError("The demo game's document lacks a link the seeds with links into other tables change");
        return 1;
    }
    const std::tuple<const char*, const std::string*, std::string> seeds[] = {
        {"demo-idle", &document, ""},
        {"demo-walkthrough", &document, Walkthrough()},
        {"demo-menu", &document, Menu()},
        {"demo-other-input", &document, OtherInput()},
        {"demo-every-operation", &document, EveryOperation()},
        {"demo-wrong-table-links", &mirroringACondition, OtherInput()},
        {"demo-wrong-table-links-walkthrough", &mirroringAScene, Walkthrough()},
    };
    for (const auto& [name, seedDocument, script] : seeds)
        if (!WriteSeed(out + "/" + name, *seedDocument, script))
        {
            wxLogError("Could not write the seed %s", name);
            return 1;
        }
    return 0;
}
