// CommandFixtures: the engine's test game running with characters that walk when the test says
// so, and helpers that make actions of parts and run them, for the tests of the action-part
// commands and of cutscene skipping.
#pragma once

#include "ActionPartBuilder.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActionList.h"
#include "engine/character/TCharacterInterfaceService.h"
#include "engine/shell/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace commandtest {

// A character that walks while fWalking is set; finishing a walk puts it at its destination.
class TWalker : public enginetest::THarnessCharacter
{
public:
    using THarnessCharacter::THarnessCharacter;
    void FinishWalk() override
    {
        if (!fWalking)
            return;
        fWalking = false;
        SetPoint(XN_CharacterPosition, GetPoint(XN_CharacterDestination), true);
    }
    void Stop(bool) override
    {
        fWalking = false;
        ++fStops;
    }
    // The engine's runtime interfaces of CharacterInterfaces, in its order.
    void GetInterfaces(std::vector<TRuntimeInterface*>& interfaces) override
    {
        enginetest::LinkedRuntimeInterfaces(*this, interfaces);
    }
    int fStops = 0;
};

// A part's operands; links by table and name in the game.
struct TRef
{
    int table = -1;
    const char* name = nullptr;
};

struct TPart
{
    TPart(int command, TRef l = {}, TRef l2 = {}, int i = 0, int i2 = 0, int i3 = 0, const char* path = "")
        : command(command)
        , l(l)
        , l2(l2)
        , i(i)
        , i2(i2)
        , i3(i3)
        , path(path)
    {
    }
    int command;
    TRef l;
    TRef l2;
    int i;
    int i2;
    int i3;
    const char* path;
};

struct CommandWorld : ::testing::Test
{
    CommandWorld()
        : harness([](const TBrelloquinObject& character, const TBrelloquinObject&) {
            return std::make_unique<TWalker>(character);
        })
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(harness.Start(recipe));
        harness.StartNewGame();
        game = harness.GameObject();
        hero = harness.Find(eCharacters, "Hero");
        sidekick = harness.Find(eCharacters, "Sidekick");
        hall = harness.Find(eScenes, "Hall");
        cellar = harness.Find(eScenes, "Cellar");
        key = Make(eObjects, TBrelloquinObject(), -1, "Key");
        key.SetBool(XN_ObjectIsItem, true, false);
        ten = Make(eValues, TBrelloquinObject(), -1, "Ten");
        ten.SetInt(XN_ValueInt, 10, false);
    }

    TBrelloquinObject Make(int table, const TBrelloquinObject& parent, int field, const wxString& name)
    {
        return harness.Game().CreateNamedObject(table, parent, field, name);
    }
    TBrelloquinObject Resolve(const TRef& ref)
    {
        if (!ref.name)
            return TBrelloquinObject();
        return harness.Find(ref.table, ref.name);
    }
    TBrelloquinObject AddPart(const TBrelloquinObject& action, const TPart& spec)
    {
        const TBrelloquinObject part = AddActionPart(harness.Game(), action, spec.command, Resolve(spec.l), spec.i,
                                                     spec.i2, Resolve(spec.l2), spec.i3);
        part.SetPath(XN_ActionPartPath, wxFileName(spec.path), false);
        return part;
    }
    TBrelloquinObject MakeAction(const wxString& name, const std::vector<TPart>& parts)
    {
        const TBrelloquinObject action = Make(eActions, TBrelloquinObject(), -1, name);
        for (const TPart& part : parts)
            AddPart(action, part);
        return action;
    }
    // Starts the action as a new running action (not yet run).
    TActiveAction* Start(const TBrelloquinObject& action) { return TActionList::Get().StartAction(action); }
    // One call of the interpreter on a new running action of the parts.
    TActiveAction* RunOnce(const std::vector<TPart>& parts, bool skip = false)
    {
        TActiveAction* running = Start(MakeAction("Act", parts));
        running->Run(skip, nullptr);
        return running;
    }
    TWalker& Walker(const wxString& name) { return dynamic_cast<TWalker&>(*harness.Character(name)); }
    int Index(const TActiveAction& running) const { return running.GetInt(XN_ActionActionPartIndex); }

    // The game; a fixture may change it in its constructor.
    enginetest::EngineGameRecipe recipe;
    enginetest::EngineHarness harness;
    TBrelloquinObject game, hero, sidekick, hall, cellar, key, ten;
};

constexpr TRef kHero{eCharacters, "Hero"};
constexpr TRef kSidekick{eCharacters, "Sidekick"};
constexpr TRef kHall{eScenes, "Hall"};
constexpr TRef kCellar{eScenes, "Cellar"};
constexpr TRef kDoor{eObjects, "Door"};
constexpr TRef kChest{eObjects, "Chest"};
constexpr TRef kKey{eObjects, "Key"};
constexpr TRef kTen{eValues, "Ten"};
constexpr TRef kFont{eFonts, "Main"};

} // namespace commandtest
