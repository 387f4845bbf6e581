// TSaveGameSlot: one numbered savegame file. Names the file (savegame + number, or bookmark +
// number), lists the savegames of the folder, writes a file (the savegame document, and a
// thumbnail of the screen unless it is a bookmark) as one container that replaces the old file
// only when written whole, and, shown in a menu scene, draws the thumbnail with the savegame's
// title under it. The savegame folder in effect is process-wide.
#pragma once

#include "engine/scene/TDisplayObject.h"
#include "render/gl/TTextureSprite.h"

#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class TBrelloquinObject;
class TRuntimeFontList;
class TXMLWriter;

class TSaveGameSlot : public TDisplayObject
{
public:
    // Savegame and bookmark numbers run from 0 to 99.
    static constexpr int kMaxNumber = 99;
    // In place of a number: the slot selected in the menu scene.
    static constexpr int kMenuSlot = -1;
    // The savegame document is the container's first entry.
    static constexpr int kDocumentEntry = 0;
    // The local time a title is made with.
    using TWallClock = std::function<wxDateTime()>;

    // thumbnailWidth and thumbnailHeight: the size of the menu's savegame areas (0 or -1 for a
    // slot that is never shown); fontList (not owned, may be null) draws and measures the title.
    TSaveGameSlot(bool bookmark, int number, int thumbnailWidth, int thumbnailHeight, TRuntimeFontList* fontList);
    ~TSaveGameSlot() override;

    // Whether a number may name a savegame file; other numbers are logged and refused.
    static bool IsValidNumber(int number);

    // The slot's file (savegame03.dat, bookmark12.dat) where reading finds it: in the savegame
    // folder in effect, else in the other of the game's folder and the fallback; in the folder in
    // effect when it is in neither.
    wxString GetFileName() const;
    // Where a write puts the slot's file: always the folder in effect.
    wxString GetWriteFileName() const;
    bool FileExists() const;
    // Deletes the slot's file in both folders; true when it was there and is gone.
    bool DeleteFile() const;

    // The title a slot shown in a menu takes when a save onto it failed.
    static constexpr const char* kSaveFailedTitle = "Saving failed";

    // Writes the savegame document of the writer (and, unless a bookmark, the thumbnail of the
    // renderer's screen image) as the slot's file. The old file is replaced only when the new one
    // was written whole. On success the slot reads its title and thumbnail again; on failure a
    // slot shown in a menu takes kSaveFailedTitle as its title.
    bool Write(TXMLWriter& writer);
    // The thumbnail: the renderer's screen image resampled to the thumbnail size, as a PNG file.
    bool SaveThumbnail(const wxString& path) const;

    // Activating reads the title and the thumbnail from the file; deactivating gives the
    // thumbnail's texture back. Bookmarks are never shown and ignore this.
    void SetActive(bool active) override;
    // The thumbnail goes to the rectangle's top-left corner, the title centred under it.
    void SetArea(const wxRect& area);
    void Draw() override;
    // Menu clicks reach slots through the scene runtime; a slot has no actions.
    void HandleEvent(TEventRecord& event) override;
    void GetActions(TObjectList& actions) override;

    int GetNumber() const { return fNumber; }
    bool IsBookmark() const { return fBookmark; }
    const wxString& GetTitle() const { return fTitle; }
    const wxPoint& GetTitlePosition() const { return fTitlePosition; }
    const TTextureSprite& GetThumbnail() const { return fThumbnail; }
    bool IsThumbnailMissing() const { return fThumbnailMissing; }

    // The savegame folder: the game file's folder + "/savegames", made at the first write. When it
    // cannot be made or written, $XDG_DATA_HOME/brelloquin/<game name>/ (by default below
    // ~/.local/share) is used instead for writing, with one warning; savegames are read and listed
    // from both folders all the same.
    static void SetSaveGameFolder(const wxString& gameFilePath);
    // The folder in effect (empty before a game file is known).
    static wxString GetSaveGameFolder();
    // Makes the folder in effect when it is missing; false (logged) when no folder can be made.
    static bool EnsureSaveGameFolder();
    // The numbers of the savegames in both folders, ascending; false when there is none. Only
    // regular, visible files named exactly as GetFileName names a savegame count.
    static bool ListSaveGames(std::vector<int>& numbers);
    // "<scene name> d.m.yyyy, h:mmh" at the wall clock's time.
    static wxString MakeSaveGameTitle(const TBrelloquinObject& scene);
    // Replaces the wall clock (tests); an empty clock goes back to the local time.
    static void SetWallClock(TWallClock clock);

private:
    // The folders savegames are read from: the one in effect first, then the other one.
    static std::vector<wxString> SearchFolders();
    // Opens the slot's file as the savegame container, with the savegame key or without one.
    bool OpenContainer(bool withKey) const;
    // Reads the title of the savegame document in the open container.
    void ReadTitle();
    // The title's offset that centres it under the thumbnail.
    void CentreTitle();
    // A failed save shows in the menu.
    void ShowFailure();

    TTextureSprite fThumbnail;
    bool fThumbnailMissing = false;
    wxString fTitle;
    wxPoint fTitlePosition{0, 0};
    int fTitleOffset = 0;
    int fNumber;
    int fThumbnailWidth;
    int fThumbnailHeight;
    bool fBookmark;
    TRuntimeFontList* fFontList;
};
