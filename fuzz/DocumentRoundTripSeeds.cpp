// DocumentRoundTripSeeds OUT_DIR: writes the seeds of DocumentRoundTripFuzz too large to keep with
// the sources: a new game whose description is 1.6 million '"', and a savegame of the small game
// whose value holds as many, each written by the project's writer (with "'" around such a text).
#include "SmallGame.h"

#include "data/files/TXMLWriter.h"

#include <wx/ffile.h>
#include <wx/init.h>

#include <cstdio>

namespace {

constexpr size_t kQuotes = 1600000;

bool WriteFile(const wxString& path, const void* bytes, size_t length)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes, length) == length && file.Close();
}

bool WriteGame(const wxString& folder)
{
    TBrelloquinGame game;
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    gameObject.SetString(XN_GameDescription, wxString(wxUniChar('"'), kQuotes), false);
    wxString text;
    if (!game.SaveToString(text))
        return false;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return WriteFile(folder + "/quotes-game.xml", utf8.data(), utf8.length());
}

bool WriteSaveGame(const wxString& folder)
{
    TBrelloquinGame game;
    SmallGame::Populate(game);
    TBrelloquinObject value;
    if (!game.FindObjectByName("hero value", eValues, value))
        return false;
    value.SetString(XN_ValueString, wxString(wxUniChar('"'), kQuotes), false);
    TXMLWriter writer;
    if (!game.SaveSaveGame(writer, wxFileName("state.xml")))
        return false;
    const TMemoryBuffer& buffer = writer.GetBuffer();
    return WriteFile(folder + "/quotes-savegame.xml", buffer.GetData(), static_cast<size_t>(buffer.GetLength()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: DocumentRoundTripSeeds OUT_DIR\n");
        return 2;
    }
    wxInitializer initializer;
    const wxString folder = wxString::FromUTF8(argv[1]);
    if (!WriteGame(folder) || !WriteSaveGame(folder)) {
        std::fprintf(stderr, "DocumentRoundTripSeeds: the seeds could not be written\n");
        return 1;
    }
    return 0;
}
