// Tests of what a written game document holds: every link it writes names an object it holds, an
// object the game reaches through a link is written even where nothing owns it, and a document
// the project wrote converts again to the same bytes and keeps its links through a savegame.
#include "data/game/KindTestGame.h"
#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"

#include <gtest/gtest.h>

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
