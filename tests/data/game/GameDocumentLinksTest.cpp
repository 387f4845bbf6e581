// Tests of what a written game document holds: every link it writes names an object it holds, an
// object the game reaches through a link is written even where nothing owns it, and a document
// the project wrote converts again to the same bytes and keeps its links through a savegame, and
// a list that loses one entry keeps the others as they were.
#include "data/game/KindTestGame.h"
#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using namespace kindtest;

namespace {

std::string FileBytes(const wxString& path)
{
    std::ifstream file(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

// Reads the whole game as brq-tool and the player read it.
bool ReadGame(TBrelloquinGame& game, const wxString& path)
{
    TXMLReader reader;
    return game.Load(wxFileName(path), reader) && game.LoadFromReader(reader, true, nullptr, nullptr);
}

// brq-tool convert: the game read from input and written to output.
void Convert(const wxString& input, const wxString& output)
{
    TKindTestGame game;
    ASSERT_TRUE(ReadGame(game, input));
    ASSERT_TRUE(game.SaveFile(wxFileName(output), nullptr));
}

TBrelloquinObject StandardLanguage(const TBrelloquinGame& game)
{
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    return gameObject.GetLink(XN_GameStandardLanguage);
}

// A new game's document whose one language has lost the owning link of the game's language list:
// the link names the wrong table, or is gone.
struct UnownedCase
{
    const char* what;
    const char* link;
};
const UnownedCase kUnowned[] = {
    {"the owning link names the wrong table", "<Link parentLink=\"T\" id=\"0\" tableId=\"19\"/>"},
    {"the owning link is removed", ""},
};

std::string UnownedLanguageGame(const UnownedCase& c)
{
    TKindTestGame game;
    TBrelloquinObject language = game.Game().GetLink(XN_GameStandardLanguage);
    language.SetName("English");
    wxString text;
    if (!game.SaveToString(text))
        return {};
    std::string document(text.utf8_str());
    const std::string owning = "<Link parentLink=\"T\" id=\"0\" tableId=\"18\"/>";
    const size_t at = document.find(owning, document.find("<GameLanguages>"));
    if (at == std::string::npos)
        return {};
    return document.replace(at, owning.size(), c.link);
}

} // namespace

// The language nothing owns is still the game's standard language: written, it is read back as
// that, with no link of the document left unresolved, and the second convert gives the same bytes.
TEST(GameDocumentLinks, AnUnownedObjectALinkNamesIsWrittenAndConvertsAgainToTheSameBytes)
{
    for (const UnownedCase& c : kUnowned) {
        SCOPED_TRACE(c.what);
        ScopedCurrentFolder keep;
        ScopedTempDir folder;
        const std::string document = UnownedLanguageGame(c);
        ASSERT_FALSE(document.empty());
        WriteBytes(folder.File("game.xml"), document);
        {
            ScopedLogCapture log;
            Convert(folder.File("game.xml"), folder.File("once.xml"));
        }

        TKindTestGame once;
        {
            ScopedLogCapture log;
            ASSERT_TRUE(ReadGame(once, folder.File("once.xml")));
            EXPECT_EQ(0, once.GetReadProblemCount()) << "every link of the written document names an object in it";
        }
        const TBrelloquinObject language = StandardLanguage(once);
        ASSERT_FALSE(language.IsEmpty()) << "the standard language is kept";
        EXPECT_EQ("English", language.GetName());

        Convert(folder.File("once.xml"), folder.File("twice.xml"));
        EXPECT_EQ(FileBytes(folder.File("once.xml")), FileBytes(folder.File("twice.xml")));
    }
}

// The game as convert wrote it, played: a savegame records the standard language, and restored
// into the game loaded anew, twice, the game's links are whole.
TEST(GameDocumentLinks, ASavegameOfTheConvertedGameRestoresItsLinks)
{
    for (const UnownedCase& c : kUnowned) {
        SCOPED_TRACE(c.what);
        ScopedCurrentFolder keep;
        ScopedTempDir folder;
        WriteBytes(folder.File("game.xml"), UnownedLanguageGame(c));
        ScopedLogCapture log;
        Convert(folder.File("game.xml"), folder.File("converted.xml"));
        TKindTestGame played;
        ASSERT_TRUE(ReadGame(played, folder.File("converted.xml")));
        ASSERT_EQ("English", StandardLanguage(played).GetName());
        TXMLWriter writer;
        ASSERT_TRUE(played.SaveSaveGame(writer, wxFileName(folder.File("save.xml"))));
        ASSERT_TRUE(writer.Finish(true));

        TKindTestGame restored;
        ASSERT_TRUE(ReadGame(restored, folder.File("converted.xml")));
        int version = -1;
        ASSERT_TRUE(restored.LoadSaveGame(wxFileName(folder.File("save.xml")), wxFileName(), &version));
        EXPECT_EQ(0, restored.GetReadProblemCount());
        EXPECT_EQ("English", StandardLanguage(restored).GetName());
        TXMLWriter again;
        ASSERT_TRUE(restored.SaveSaveGame(again, wxFileName(folder.File("again.xml"))));
        ASSERT_TRUE(again.Finish(true));
        ASSERT_TRUE(restored.LoadSaveGame(wxFileName(folder.File("again.xml")), wxFileName(), &version));
        EXPECT_EQ(0, restored.GetReadProblemCount());
        EXPECT_EQ("English", StandardLanguage(restored).GetName());
        EXPECT_EQ(FileBytes(folder.File("save.xml")), FileBytes(folder.File("again.xml")));
    }
}

namespace {

// A game of one scene with a condition and a door whose polygon has three points, with one element
// of its document or of its savegame replaced.
struct BadElementCase
{
    const char* what;
    bool saveGame;
    const char* from;
    const char* to;
    // The one warning, after "TDataGroup::ReadXML: ".
    const char* message;
    // The link field, of the game object or else of the door, that the read leaves empty; -1: none.
    bool ofGame;
    int emptyField;
};

const BadElementCase kBadElements[] = {
    {"a link between the points of a polygon", false, "<point x=\"2\" y=\"2\"/>",
     "<Link parentLink=\"F\" id=\"0\" tableId=\"10\"/><point x=\"2\" y=\"2\"/>",
     "field ObjectPolygon of 'Door' (id: 0) holds no links; the link to object 0 in table 10 inside its element is "
     "dropped",
     false, -1},
    {"a condition whose table has letters after it", false,
     "<ObjectCondition parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<ObjectCondition parentLink=\"F\" id=\"0\" tableId=\"10abc\"/>",
     "the link in field ObjectCondition of 'Door' (id: 0) is malformed: its tableId \"10abc\" is not a whole number; "
     "it is dropped",
     false, XN_ObjectCondition},
    {"a standard language of a savegame whose id is no number", true,
     "<GameStandardLanguage parentLink=\"F\" id=\"0\" tableId=\"18\"/>",
     "<GameStandardLanguage parentLink=\"F\" id=\"first\" tableId=\"18\"/>",
     "the link in field GameStandardLanguage of 'game' (id: 1) is malformed: its id \"first\" is not a whole number; "
     "it is dropped",
     true, XN_GameStandardLanguage},
};

} // namespace

// What the file does not hold, the read does not make up: a link among the points of a polygon adds
// no point, and a link whose ids are no whole numbers names no object, in a game or a savegame.
TEST(GameDocumentLinks, ABadLinkElementAddsNothingAndNamesNoObject)
{
    for (const BadElementCase& c : kBadElements) {
        SCOPED_TRACE(c.what);
        ScopedCurrentFolder keep;
        ScopedTempDir folder;
        TKindTestGame made;
        made.Game().SetName("game");
        made.Game().GetLink(XN_GameStandardLanguage).SetName("English");
        const TBrelloquinObject hall = made.Create(eScenes, made.Game(), XN_GameSceneLinks, "Hall");
        made.Create(eConditions, hall, XN_SceneConditions, "Lit");
        const TBrelloquinObject door = made.Create(eObjects, hall, XN_SceneObjects, "Door");
        const TPointList polygon = {{1, 1}, {2, 2}, {3, 3}};
        ASSERT_TRUE(door.SetPoints(XN_ObjectPolygon, polygon, false));
        wxString text;
        ASSERT_TRUE(made.SaveToString(text));
        std::string game(text.utf8_str());
        TXMLWriter writer;
        ASSERT_TRUE(made.SaveSaveGame(writer, wxFileName(folder.File("save.xml"))));
        const TMemoryBuffer& buffer = writer.GetBuffer();
        std::string saved(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
        std::string& document = c.saveGame ? saved : game;
        const size_t at = document.find(c.from);
        ASSERT_NE(std::string::npos, at);
        document.replace(at, std::strlen(c.from), c.to);
        WriteBytes(folder.File("game.xml"), game);
        WriteBytes(folder.File("save.xml"), saved);

        TKindTestGame played;
        ScopedLogCapture log;
        ASSERT_TRUE(ReadGame(played, folder.File("game.xml")));
        int version = -1;
        ASSERT_TRUE(played.LoadSaveGame(wxFileName(folder.File("save.xml")), wxFileName(), &version));
        EXPECT_TRUE(log.Contains(wxString("TDataGroup::ReadXML: ") + c.message, wxLOG_Warning));
        int warnings = 0;
        for (const auto& entry : log.Entries())
            warnings += entry.level <= wxLOG_Warning ? 1 : 0;
        EXPECT_EQ(1, warnings);
        TBrelloquinObject readDoor;
        ASSERT_TRUE(played.GetObject(door.GetId(), readDoor, false));
        TPointList points;
        readDoor.GetPoints(XN_ObjectPolygon, points);
        EXPECT_EQ(polygon, points);
        if (c.emptyField != -1)
            EXPECT_TRUE((c.ofGame ? played.Game() : readDoor).GetLink(c.emptyField).IsEmpty());
    }
}

namespace {

// A game's interface list as a document may hold it: entries of the three interfaces (0, 1, 2),
// the game object's link (g, which is never resolved and keeps its ids) and empty links (e).
struct RemovedInterfaceCase
{
    const char* entries;
    char removed;
    const char* left;
};
const RemovedInterfaceCase kRemovedInterfaces[] = {
    {"ege1e20", '1', "ege e20"}, // before the middle: the entries in front of it move on
    {"e0e1ge", '1', "e0e ge"},   // after the middle: the entries behind it move back
    {"g1e", '1', "g e"},
    {"1ge", '1', " ge"},
};

std::string InterfaceEntries(const std::string& entries, const int (&ids)[3])
{
    std::string links;
    for (char entry : entries) {
        if (entry == 'e')
            links += "<Link parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>";
        else if (entry == 'g')
            links += "<Link parentLink=\"F\" version=\"-2\" tableId=\"-1\" id=\"1\"/>";
        else if (entry != ' ')
            links += "<Link parentLink=\"T\" id=\"" + std::to_string(ids[entry - '0']) + "\" tableId=\"" +
                     std::to_string(eInterfaces) + "\"/>";
    }
    return links;
}

// The entries of the interface list in a written game document, without the white space between them.
std::string WrittenInterfaceEntries(TBrelloquinGame& game)
{
    wxString text;
    if (!game.SaveToString(text))
        return "(not written)";
    const std::string document(text.utf8_str());
    const std::string open = "<GameInterfaces>", close = "</GameInterfaces>";
    const size_t begin = document.find(open), end = document.find(close);
    if (begin == std::string::npos || end == std::string::npos)
        return "(no interface list)";
    std::string entries;
    for (char c : document.substr(begin + open.size(), end - begin - open.size()))
        if (c != '\r' && c != '\n' && c != '\t')
            entries += c;
    return entries;
}

} // namespace

// One interface's link removed from the game's list: every other entry stays as it was, the
// empty ones empty beside the game object's link, written and read back.
TEST(GameDocumentLinks, RemovingAnInterfaceLeavesTheOtherEntriesOfTheList)
{
    for (const RemovedInterfaceCase& c : kRemovedInterfaces) {
        SCOPED_TRACE(c.entries);
        ScopedCurrentFolder keep;
        ScopedTempDir folder;
        int ids[3] = {};
        std::string document;
        {
            TKindTestGame made;
            for (int i = 0; i < 3; ++i)
                ids[i] = made.Create(eInterfaces, made.Game(), XN_GameInterfaces, "interface " + std::to_string(i))
                             .GetId()
                             .fObjectId;
            wxString text;
            ASSERT_TRUE(made.SaveToString(text));
            document = text.utf8_str();
        }
        const std::string list = "<GameInterfaces>" + InterfaceEntries(c.entries, ids) + "</GameInterfaces>";
        const size_t begin = document.find("<GameInterfaces>");
        const size_t end = document.find("</GameInterfaces>");
        ASSERT_NE(std::string::npos, end);
        document.replace(begin, end + std::string("</GameInterfaces>").size() - begin, list);
        WriteBytes(folder.File("game.xml"), document);

        TKindTestGame game;
        ASSERT_TRUE(ReadGame(game, folder.File("game.xml")));
        ASSERT_EQ(InterfaceEntries(c.entries, ids), WrittenInterfaceEntries(game)) << "read as written";
        TBrelloquinObject removed;
        ASSERT_TRUE(game.FindObjectByName(wxString("interface ") + c.removed, eInterfaces, removed));
        ASSERT_TRUE(game.Game().RemoveLink(XN_GameInterfaces, removed, false));
        const std::string expected = InterfaceEntries(c.left, ids);
        EXPECT_EQ(expected, WrittenInterfaceEntries(game));

        ASSERT_TRUE(game.SaveFile(wxFileName(folder.File("removed.xml")), nullptr));
        TKindTestGame again;
        ASSERT_TRUE(ReadGame(again, folder.File("removed.xml")));
        EXPECT_EQ(expected, WrittenInterfaceEntries(again)) << "read back";
    }
}
