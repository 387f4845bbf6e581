// How fast the interpreter handles action parts: 100 running actions, each looping endlessly over
// 20 parts (value additions, comparisons, Else, End If and a jump back) without waiting, run frame
// after frame by the running-action list, where every call ends at the endless-loop guard. The
// baseline does each part's database reads and writes (command, operands, value, index) as
// straight-line code over the same parts, timed alike in the same run: the two sides take turns at
// going first in each round, and each side's fastest round counts. Goals: interpreter at most 1.5
// times the baseline; one call of 10001 parts shorter than a frame (16.7 ms).
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActionList.h"

#include <benchmark/benchmark.h>

#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

constexpr int kActions = 100;
// Frames a side runs in one round, and the rounds.
constexpr int kFrames = 5;
constexpr int kRounds = 8;
constexpr int kPartsPerCall = 10001;
constexpr double kFrameMs = 16.7;

// The 20 parts: four groups of add, compare (passing), Else, End If; three more additions; a jump
// back to the first part.
void AddParts(TBrelloquinGame& game, const TBrelloquinObject& action, const TBrelloquinObject& value)
{
    auto add = [&](int command, const TBrelloquinObject& link, int i, int i2) {
        TBrelloquinObject part;
        game.CreateObject(part, eActionParts, action, XN_ActionActionParts);
        part.SetInt(XN_ActionPartCommand, command, false);
        part.SetLink(XN_ActionPartLink, link, false);
        part.SetInt(XN_ActionPartInt, i, false);
        part.SetInt(XN_ActionPartAltInt, i2, false);
    };
    for (int group = 0; group < 4; ++group) {
        add(70, value, 1, 1);
        add(69, value, 5, std::numeric_limits<int>::min());
        add(5, {}, 0, 0);
        add(6, {}, 0, 0);
    }
    for (int i = 0; i < 3; ++i)
        add(70, value, 1, 1);
    add(78, {}, 1, 1);
}

// The same reads and writes as the interpreter, written out for the commands of the loop.
void RunBare(const TBrelloquinObject& record, const TBrelloquinObject& action)
{
    TObjectList parts;
    action.GetSortedLinks(XN_ActionActionParts, parts);
    const int64_t count = static_cast<int64_t>(parts.Size());
    int64_t position = std::max(record.GetInt(XN_ActionActionPartIndex), 0);
    for (int handled = 0; handled < kPartsPerCall && position < count; ++handled) {
        const TBrelloquinObject& part = *parts.At(static_cast<size_t>(position));
        const int command = part.GetInt(XN_ActionPartCommand);
        const int depth = record.GetInt(XN_ActionContinueWaitForEndIfElse);
        if (depth > 0) {
            if (command == 6)
                record.SetInt(XN_ActionContinueWaitForEndIfElse, 0, true);
        } else if (command == 70) {
            const TBrelloquinObject& value = part.GetLink(XN_ActionPartLink);
            const TBrelloquinObject& alt = part.GetLink(XN_ActionPartAltLink);
            const int right = alt.IsEmpty() ? part.GetInt(XN_ActionPartAltInt) : alt.GetInt(XN_ValueInt);
            if (part.GetInt(XN_ActionPartInt) == 1)
                value.SetInt(XN_ValueInt, static_cast<int>(int64_t{value.GetInt(XN_ValueInt)} + right), true);
        } else if (command == 69) {
            const TBrelloquinObject& value = part.GetLink(XN_ActionPartLink);
            const TBrelloquinObject& alt = part.GetLink(XN_ActionPartAltLink);
            const int right = alt.IsEmpty() ? part.GetInt(XN_ActionPartAltInt) : alt.GetInt(XN_ValueInt);
            if (part.GetInt(XN_ActionPartInt) == 5 && !(value.GetInt(XN_ValueInt) > right))
                record.SetInt(XN_ActionContinueWaitForEndIfElse, depth + 1, true);
        } else if (command == 5) {
            record.SetInt(XN_ActionContinueWaitForEndIfElse, depth + 1, true);
        } else if (command == 78) {
            position = int64_t{part.GetInt(XN_ActionPartAltInt)} - 1;
            record.SetInt(XN_ActionActionPartIndex, static_cast<int>(position), true);
            record.SetInt(XN_ActionContinueWaitForEndIfElse, 0, true);
            continue;
        }
        record.SetInt(XN_ActionActionPartIndex, record.GetInt(XN_ActionActionPartIndex) + 1, true);
        ++position;
    }
}

void ActionBench(benchmark::State& state)
{
    CreateXMLNames();
    TBrelloquinGame::RegisterGameSchema(TBrelloquinGame::kCurrentVersion, TBrelloquinGame::kCurrentVersion);
    TBrelloquinGame game;
    TActionList& list = TActionList::Get();
    std::vector<TBrelloquinObject> actions, bareRecords;
    for (int i = 0; i < kActions; ++i) {
        TBrelloquinObject value, action, record;
        game.CreateObject(value, eValues, TBrelloquinObject(), -1);
        game.CreateObject(action, eActions, TBrelloquinObject(), -1);
        AddParts(game, action, value);
        list.StartAction(action);
        game.CreateSaveGameObject(record, eActiveActions, action);
        record.SetInt(XN_ActionActionPartIndex, -1, false);
        actions.push_back(action);
        bareRecords.push_back(record);
    }
    // Every call ends at the guard with its warning; the log is not what is measured.
    wxLogNull quiet;

    TAlternatingRounds rounds;
    const auto interpreter = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            list.RunAllActions();
        return MillisecondsSince(start);
    };
    const auto bare = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            for (int i = 0; i < kActions; ++i)
                RunBare(bareRecords[static_cast<size_t>(i)], actions[static_cast<size_t>(i)]);
        return MillisecondsSince(start);
    };
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round)
            rounds.Run(interpreter, bare);
    list.DeleteAllActions();

    const double parts = double{kFrames} * kActions * kPartsPerCall;
    const double calls = double{kFrames} * kActions;
    TBenchFigures::Get().Add("interpreter_round_ms", rounds.GetFirstBestMs());
    TBenchFigures::Get().Add("bare_round_ms", rounds.GetSecondBestMs());
    TBenchFigures::Get().Add("parts_per_frame", parts / rounds.GetFirstBestMs() * kFrameMs);
    TBenchFigures::Get().Add("guard_call_ms", rounds.GetFirstBestMs() / calls);
    TBenchFigures::Get().Add("interpreter_to_bare_ratio", rounds.GetBestRatio());
}

} // namespace

BENCHMARK(ActionBench)->Iterations(1)->Unit(benchmark::kMillisecond);
