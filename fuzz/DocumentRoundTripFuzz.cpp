// Fuzz target: arbitrary bytes as a game document, or as a savegame over a small game where its
// root element says so, read as the player and brq-tool read them; what the read takes is written
// with the project's writer and read again. The second read must take what was written, and
// with the same values: written again, it gives the same bytes; every link written has whole
// numbers for ids and names an object the second read holds (a savegame's links, an object of the
// savegame or of its game). Or else the write failed, with an error that says why.
#include "FuzzInputFile.h"
#include "SmallGame.h"

#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Counts the errors logged and shows nothing.
class TErrorCount : public wxLog
{
public:
    int fErrors = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error)
            ++fErrors;
    }
};

TErrorCount* gLog = nullptr;

// The written document, or nothing when the write failed; a write fails only with an error.
template <typename TWrite>
std::optional<std::string> Written(TWrite write)
{
    const int errors = gLog->fErrors;
    std::string text;
    if (write(text))
        return text;
    if (gLog->fErrors == errors)
        __builtin_trap();
    return std::nullopt;
}

// Loading makes the game's folder the current one: the fuzzer's own folder is made current again.
bool ReadGame(TBrelloquinGame& game, const std::string& bytes)
{
    static const wxString startFolder = wxGetCwd();
    TXMLReader reader;
    const wxFileName path(FuzzInputFile::Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    const bool read = game.Load(path, reader) && game.LoadFromReader(reader, true, nullptr, nullptr);
    wxSetWorkingDirectory(startFolder);
    return read;
}

bool WriteGame(TBrelloquinGame& game, std::string& text)
{
    wxString document;
    if (!game.SaveToString(document))
        return false;
    const wxScopedCharBuffer utf8 = document.utf8_str();
    text.assign(utf8.data(), utf8.length());
    return true;
}

// Over a new small game.
bool ReadSaveGame(TBrelloquinGame& game, const std::string& bytes)
{
    SmallGame::Populate(game);
    int version = -1;
    const wxFileName path(FuzzInputFile::Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return game.LoadSaveGame(path, wxFileName(), &version);
}

bool WriteSaveGame(TBrelloquinGame& game, std::string& text)
{
    TXMLWriter writer;
    if (!game.SaveSaveGame(writer, wxFileName("state.xml")))
        return false;
    const TMemoryBuffer& buffer = writer.GetBuffer();
    text.assign(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
    return true;
}

// Calls visit(reader) on the element the reader is on and on each element inside it.
template <typename TVisit>
void ForEachElement(TXMLReader& reader, TVisit& visit)
{
    visit(reader);
    if (!reader.FirstChild())
        return;
    do
        ForEachElement(reader, visit);
    while (reader.NextSibling());
    reader.ToParent();
}

// Whether every link of the document (an element with the parent-link flag) has a table and an
// object id that are whole numbers, and each that names an object names one the database holds.
bool LinksNameHeldObjects(const std::string& document, const TBrelloquin& database)
{
    TXMLReader reader;
    if (!reader.LoadFromBytes(document.data(), document.size()))
        return false;
    TBrelloquinObject gameObject;
    database.GetGameObject(gameObject);
    bool held = true;
    auto check = [&](const TXMLReader& element) {
        if (!element.HasAttribute(XN_parentLink))
            return;
        int tableId = -1;
        int objectId = -1;
        if (!TXMLValue::ParseWholeNumber(element.GetAttributeText(XN_tableId), tableId) ||
            !TXMLValue::ParseWholeNumber(element.GetAttributeText(XN_id), objectId)) {
            held = false;
            return;
        }
        if (element.GetBool(XN_LinkAny, false) || (objectId == -1 && tableId == -1))
            return;
        const TObjectId id(objectId, -1, tableId, database.GetInstance());
        TBrelloquinObject found;
        if (tableId == -1 ? objectId == gameObject.GetId().fObjectId : database.GetObject(id, found, false))
            return;
        held = false;
    };
    ForEachElement(reader, check);
    return held && !reader.HasFailed();
}

template <typename TRead, typename TWrite>
void RoundTrip(const std::string& bytes, TRead read, TWrite write)
{
    TBrelloquinGame first;
    if (!read(first, bytes))
        return;
    const std::optional<std::string> written = Written([&](std::string& text) { return write(first, text); });
    if (!written)
        return;
    TBrelloquinGame second;
    if (!read(second, *written) || !LinksNameHeldObjects(*written, second))
        __builtin_trap();
    const std::optional<std::string> again = Written([&](std::string& text) { return write(second, text); });
    if (again != written)
        __builtin_trap();
}

} // namespace

// The seeds of a text too long for the writer of old are 1.6 MB: inputs that long are taken unless
// the run names its own length.
void TakeLongSeeds(int* argc, char*** argv)
{
    static std::vector<char*> arguments(*argv, *argv + *argc);
    for (const char* argument : arguments)
        if (std::strncmp(argument, "-max_len=", 9) == 0)
            return;
    static char maxLength[] = "-max_len=1700000";
    arguments.insert(arguments.begin() + 1, maxLength);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeLongSeeds(argc, argv);
    static wxInitializer initializer;
    gLog = new TErrorCount;
    delete wxLog::SetActiveTarget(gLog);
    FuzzInputFile::Path(".xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TXMLReader root;
    if (!root.LoadFromBytes(data, size, TXMLReader::ECheck::eAsRead))
        return 0;
    if (root.GetName() == "SaveGame")
        RoundTrip(bytes, ReadSaveGame, WriteSaveGame);
    else
        RoundTrip(bytes, ReadGame, WriteGame);
    return 0;
}
