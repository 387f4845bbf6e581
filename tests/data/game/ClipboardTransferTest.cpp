/*
 * Checks the copy and paste path. CopyObjectToClipboard copies an object, together with what it
 * links to, into a clipboard database. CopyToSystemClipboard publishes that clipboard as plain XML
 * text, under a format named after the object's table. PasteFromSystemClipboard reads it back only
 * when the format for the requested table is present, and PasteObjects adds the copies to a target
 * database under a given link. Every system clipboard call must leave the system clipboard closed,
 * and must refuse when it is already held open.
 */
#include "data/game/ClipboardTransfer.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TMemorySystemClipboard.h"
#include "data/model/TestClipboardRoot.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testdb;

namespace {

class ClipboardTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game vocabulary must be registered before any clipboard XML is written or read.
        CreateXMLNames();
        fHall = fGame.NewRoom("hall");
        TBrelloquinObject lamp = fGame.NewItem(fHall, kRoomItems, "lamp");
        // The lamp is both an item of the hall and its key, so the copy carries a link inside the
        // copied group.
        fHall.SetLink(kRoomKey, lamp, false);
        fClipboard.Init(&fStore, false);
    }

    TTestDatabase fGame, fStore;
    TBrelloquinObject fHall;
    TTestClipboard fClipboard;
    TMemorySystemClipboard fSystem;
};

} // namespace

TEST_F(ClipboardTransferTest, CopiedObjectsPasteOnlyIntoTheirTable)
{
    ASSERT_TRUE(CopyObjectToClipboard(fClipboard, fHall));
    ASSERT_TRUE(CopyToSystemClipboard(fSystem, fClipboard));
    EXPECT_FALSE(fSystem.IsOpen());
    EXPECT_TRUE(fSystem.GetPlainText().Contains("<ClipboardObject id = \"0\"/>"));
    EXPECT_EQ("brelloquinClipboard0", GetClipboardFormatName(kRooms));

    TTestClipboard pasted;
    // Only the rooms format was published, so asking for items fails, and the system clipboard is
    // closed again even on failure.
    EXPECT_FALSE(PasteFromSystemClipboard(fSystem, pasted, kItems, std::make_unique<TTestDatabase>()));
    EXPECT_FALSE(fSystem.IsOpen());
    ASSERT_TRUE(PasteFromSystemClipboard(fSystem, pasted, kRooms, std::make_unique<TTestDatabase>()));
    EXPECT_FALSE(fSystem.IsOpen());

    TTestDatabase target;
    TObjectList out;
    // The pasted hall belongs to the target database. Its key link must point at the pasted lamp,
    // not at the original one.
    ASSERT_TRUE(PasteObjects(pasted, target.Game(), kGameRooms, out));
    ASSERT_EQ(1u, out.Size());
    const TBrelloquinObject& hall = *out.At(0);
    EXPECT_EQ(&target, hall.GetDatabase());
    EXPECT_EQ("hall", hall.GetName());
    TBrelloquinObject lamp;
    ASSERT_TRUE(hall.FindLinkedByName("lamp", kRoomItems, lamp));
    EXPECT_EQ(lamp, hall.GetLink(kRoomKey));
}

TEST_F(ClipboardTransferTest, NothingToCopyOrPaste)
{
    wxString before;
    ASSERT_TRUE(fClipboard.ToString(before));
    EXPECT_FALSE(CopyObjectToClipboard(fClipboard, TBrelloquinObject()));
    wxString after;
    ASSERT_TRUE(fClipboard.ToString(after));
    EXPECT_EQ(before, after) << "an empty handle leaves the clipboard as it was";

    TObjectList out;
    out.PushBack(fHall);
    // Pasting from an empty clipboard fails and clears the output list, so the object placed there
    // beforehand is gone.
    EXPECT_FALSE(PasteObjects(fClipboard, fGame.Game(), kGameRooms, out));
    EXPECT_TRUE(out.Empty());

    // An empty clipboard travels under table -1.
    ASSERT_TRUE(CopyToSystemClipboard(fSystem, fClipboard));
    // Opened here only to inspect the formats, and closed again so that later users can open it.
    EXPECT_TRUE(fSystem.Open());
    EXPECT_TRUE(fSystem.HasFormat(GetClipboardFormatName(-1)));
    fSystem.Close();
}

TEST_F(ClipboardTransferTest, ABusySystemClipboardRefuses)
{
    ASSERT_TRUE(CopyObjectToClipboard(fClipboard, fHall));
    ASSERT_TRUE(fSystem.Open());
    // The system clipboard is already held open, so the copy refuses and leaves that hold in
    // place.
    EXPECT_FALSE(CopyToSystemClipboard(fSystem, fClipboard));
    EXPECT_TRUE(fSystem.IsOpen()) << "the other user's hold stays";
    fSystem.Close();
    TTestClipboard pasted;
    // Because the copy was refused, nothing was published, so the paste fails as well.
    EXPECT_FALSE(PasteFromSystemClipboard(fSystem, pasted, kRooms, std::make_unique<TTestDatabase>()));
}
