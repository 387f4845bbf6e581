// How long the player takes to load, or refuse, game documents built to make a loader quadratic:
// one element with 100,000 attributes, one link list with 100,000 copies of an owning link, and
// 200,000 objects stored in descending id order. Each must finish in well under a second, in every
// encoding the reader takes (UTF-8, UTF-16 in both byte orders, Latin-1; the attribute values hold a
// letter whose UTF-16 form has the byte of '<'). The same objects in ascending order are timed alike
// beside them: a linear load gives a ratio near 1. Each document is a whole new game, written by the
// game's own writer, with the hostile part put in; a load that does not end as it should (refused,
// or read) is an error of the benchmark, not a figure.
#include "TBenchFigures.h"

#include "../tests/data/files/EncodedText.h"

#include "data/files/TXMLReader.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>

#include <functional>
#include <string>

namespace {

constexpr int kAttributes = 100000;
constexpr int kOwningLinks = 100000;
constexpr int kObjects = 200000;

// The document of a new game in ASCII, without its declaration.
std::string NewGameText()
{
    TBrelloquinGame game;
    wxString text;
    game.SaveToString(text);
    const std::string bytes = text.utf8_string();
    return bytes.substr(bytes.find("?>") + 2);
}

// Replaces the first element of the name (self-closed, or up to its end tag) by element.
std::string ReplaceElement(std::string document, const std::string& name, const std::string& element)
{
    const size_t from = document.find("<" + name + " ");
    const size_t open = document.find('>', from);
    const std::string endTag = "</" + name + ">";
    const size_t to = document[open - 1] == '/' ? open + 1 : document.find(endTag, open) + endTag.size();
    return document.replace(from, to - from, element);
}

// The new game's element with attributes put on its Game element; '~' stands for the wide letter.
std::string ManyAttributes()
{
    std::string attributes;
    for (int i = 0; i < kAttributes; ++i)
        attributes += " a" + std::to_string(i) + "=\"~\"";
    std::string document = NewGameText();
    return document.insert(document.find("<Game ") + 5, attributes);
}

std::string RepeatedOwningLinks()
{
    std::string links;
    const std::string link = "<Link parentLink=\"T\" id=\"0\" tableId=\"" + std::to_string(eObjects) + "\"/>";
    for (int i = 0; i < kOwningLinks; ++i)
        links += link;
    const std::string scenes = "<Scenes newId=\"1\" tableId=\"" + std::to_string(eScenes) +
                               "\"><Scene name=\"holder\" id=\"0\" order=\"0\"><SceneObjects>" + links +
                               "</SceneObjects></Scene></Scenes>";
    const std::string objects = "<Objects newId=\"1\" tableId=\"" + std::to_string(eObjects) +
                                "\"><Object name=\"child\" id=\"0\" order=\"0\"/></Objects>";
    return ReplaceElement(ReplaceElement(NewGameText(), "Scenes", scenes), "Objects", objects);
}

std::string Objects(bool descending)
{
    std::string objects = "<Objects newId=\"" + std::to_string(kObjects) + "\" tableId=\"" +
                          std::to_string(eObjects) + "\">";
    for (int i = 0; i < kObjects; ++i) {
        const int id = descending ? kObjects - 1 - i : i;
        objects += "<Object id=\"" + std::to_string(id) + "\" order=\"" + std::to_string(id) + "\"/>";
    }
    return ReplaceElement(NewGameText(), "Objects", objects + "</Objects>");
}

// One load from the bytes until the reader and the game are released: whether the game was read.
// The checks of a playable game (a first character for its scenes…) are passed over: these games
// are not meant to be played, and what is timed is their reading.
bool LoadOnce(const std::string& document)
{
    TXMLReader reader;
    TBrelloquinGame game;
    return reader.LoadFromBytes(document.data(), document.size()) &&
           game.LoadFromReader(reader, true, nullptr, nullptr);
}

void Measure(benchmark::State& state, const std::string& document, bool loads)
{
    // The hostile documents log their repairs and refusals; the figures are what matters here.
    wxLogNull quiet;
    if (LoadOnce(document) != loads) {
        state.SkipWithError(loads ? "the document was not read" : "the document was not refused");
        return;
    }
    for (auto _ : state)
        LoadOnce(document);
    state.counters["document_bytes"] = static_cast<double>(document.size());
}

struct TDocumentKind
{
    const char* name;
    std::function<std::string()> make;
    bool loads;
};

[[maybe_unused]] const bool kRegistered = [] {
    const TDocumentKind kinds[] = {
        {"ManyAttributesRefused", ManyAttributes, false},
        {"RepeatedOwningLinksRepaired", RepeatedOwningLinks, true},
        {"DescendingIdsLoaded", [] { return Objects(true); }, true},
        {"AscendingIdsLoaded", [] { return Objects(false); }, true},
    };
    for (const ETextEncoding encoding : kTextEncodings) {
        std::string suffix = EncodingName(encoding);
        std::erase(suffix, '-');
        for (const TDocumentKind& kind : kinds) {
            const std::string name = std::string(kind.name) + "_" + suffix;
            const auto make = kind.make;
            const bool loads = kind.loads;
            benchmark::RegisterBenchmark(name.c_str(), [make, loads, encoding](benchmark::State& state) {
                Measure(state, EncodedText(make(), encoding), loads);
            })->Unit(benchmark::kMillisecond)->Iterations(3);
        }
        TBenchFigures::Get().AddTimeRatio("descending_to_ascending_ids_ratio_" + suffix,
                                          "DescendingIdsLoaded_" + suffix, "AscendingIdsLoaded_" + suffix);
    }
    return true;
}();

} // namespace
