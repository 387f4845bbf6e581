// Tests of the rectangle packer, texture layout with edge borders, page sharing, page reuse and
// texture statistics, through a renderer that records its page textures.
#include "render/gl/FakeRenderer.h"

#include "render/picture/TRectPacker.h"

#include <gtest/gtest.h>

TEST(TTexturePage, ThreePlacesFollowBestFit)
{
    // FakeRenderer lists each page call in calls, so the test sees when a page texture is created.
    FakeRenderer renderer;
    const TTexturePiece first = AllocateTexturePlace(100, 100, 3, false);
    EXPECT_EQ(first.pageIndex, 0);
    EXPECT_EQ(first.place, TRect(0, 0, 100, 100));
    // The first piece opens a 256 x 256 page with 3 bytes per texel and takes its top-left corner.
    ASSERT_EQ(renderer.calls, std::vector<std::string>{"CreatePageTexture 256x256x3"});

    // The right column and the bottom row score the same; the right column comes first and wins.
    const TTexturePiece second = AllocateTexturePlace(100, 100, 3, false);
    EXPECT_EQ(second.pageIndex, 0);
    EXPECT_EQ(second.place, TRect(100, 0, 200, 100));
    EXPECT_EQ(second.pageX, 100.0f);
    EXPECT_EQ(second.pageY, 0.0f);
    // After the second piece, child 0 covers the right column from x 100 to the page's right edge.
    // It is split at (200, 100), the corner of the piece placed in it.
    const TRectPacker& root = TTexturePage::GetPage(0)->GetRoot();
    EXPECT_EQ(root.GetUsedQuadrants(), 1 + 2 + 8);
    ASSERT_NE(root.GetChild(0), nullptr);
    EXPECT_EQ(root.GetChild(0)->GetRect(), TRect(100, 0, 256, 256));
    EXPECT_EQ(root.GetChild(0)->GetSplitPoint(), wxPoint(200, 100));

    // The root's free bottom-left quadrant fits tighter than the child's bottom row.
    const TTexturePiece third = AllocateTexturePlace(100, 100, 3, false);
    EXPECT_EQ(third.pageIndex, 0);
    EXPECT_EQ(third.place, TRect(0, 100, 100, 200));
    // 15 sets all four quadrant bits, since the bottom-left quadrant is now used too.
    EXPECT_EQ(root.GetUsedQuadrants(), 15);
    // Three pieces of 100 x 100 use 30000 texels, and calls still holds only the one page
    // creation.
    EXPECT_EQ(TTexturePage::GetPage(0)->GetUsedArea(), 30000);
    EXPECT_EQ(renderer.calls.size(), 1u);
}

TEST(TTexturePage, LayoutCutsLargePicturesIntoPieces)
{
    FakeRenderer renderer;
    TTexture texture;
    // 300 splits into 256 and 44 in each direction, giving the four sources below in row order.
    ASSERT_TRUE(LayoutTexture(300, 300, 4, texture, false, false));
    const TRect sources[] = {{0, 0, 256, 256}, {256, 0, 300, 256}, {0, 256, 256, 300}, {256, 256, 300, 300}};
    ASSERT_EQ(texture.GetPieces().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(texture.GetPieces()[i].source, sources[i]);
        EXPECT_EQ(texture.GetPieces()[i].borderFlags, 0);
    }
    EXPECT_EQ(texture.GetPieces()[0].place, TRect(0, 0, 256, 256));
    EXPECT_EQ(texture.GetPieces()[0].pageIndex, 0);
    // The first 256 x 256 piece fills page 0, so the second piece needs another page.
    EXPECT_NE(texture.GetPieces()[1].pageIndex, 0);
    // The byte size counts the source area: 300 * 300 * 4 = 360000.
    EXPECT_EQ(texture.GetByteSize(), 300 * 300 * 4);
    EXPECT_EQ(renderer.calls[0], "CreatePageTexture 256x256x4");
}

namespace
{
struct BorderCase
{
    int width, height;
    int placeWidth, placeHeight;
    uint8_t flags;
};

// A border adds one texel on a side when the page has room, so 100 x 60 grows to 102 x 62. Width
// 255 has room for one extra column only and gets the left border; a side of 256 gets none.
const BorderCase kBorders[] = {
    {100, 60, 102, 62, eBorderLeft | eBorderRight | eBorderTop | eBorderBottom},
    {255, 10, 256, 12, eBorderLeft | eBorderTop | eBorderBottom},
    {256, 255, 256, 256, eBorderTop},
    {254, 256, 256, 256, eBorderLeft | eBorderRight},
};
} // namespace

TEST(TTexturePage, EdgeBordersWidenShortPieces)
{
    for (const auto& c : kBorders)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        FakeRenderer renderer;
        TTexture texture;
        ASSERT_TRUE(LayoutTexture(c.width, c.height, 3, texture, true, false));
        ASSERT_EQ(texture.GetPieces().size(), 1u);
        const TTexturePiece& piece = texture.GetPieces()[0];
        EXPECT_EQ(piece.place.GetWidth(), c.placeWidth);
        EXPECT_EQ(piece.place.GetHeight(), c.placeHeight);
        EXPECT_EQ(piece.borderFlags, c.flags);
        EXPECT_EQ(piece.source, TRect(0, 0, c.width, c.height));
        // Each case frees its piece before the next case runs.
        FreeTexturePiece(piece);
    }
}

TEST(TTexturePage, PiecesShareOnlyPagesOfTheirTexelSize)
{
    FakeRenderer renderer;
    // Pieces of 4 and 3 bytes per texel do not share a page here: the RGBA piece opens page 0, and
    // both RGB pieces go to page 1.
    const TTexturePiece rgba = AllocateTexturePlace(16, 16, 4, false);
    const TTexturePiece rgb = AllocateTexturePlace(16, 16, 3, false);
    const TTexturePiece rgb2 = AllocateTexturePlace(16, 16, 3, false);
    EXPECT_EQ(rgba.pageIndex, 0);
    EXPECT_EQ(rgb.pageIndex, 1);
    EXPECT_EQ(rgb2.pageIndex, 1);
    EXPECT_EQ(TRenderer::GetTexturePageCount(), 2);
}

TEST(TTexturePage, OwnPageIsSizedToThePieceAndNotShared)
{
    FakeRenderer renderer;
    const TTexturePiece own = AllocateTexturePlace(128, 128, 3, true);
    EXPECT_EQ(own.place, TRect(0, 0, 128, 128));
    EXPECT_EQ(renderer.calls.back(), "CreatePageTexture 128x128x3");
    const TTexturePiece small = AllocateTexturePlace(8, 8, 3, false);
    EXPECT_NE(small.pageIndex, own.pageIndex);
    EXPECT_EQ(renderer.calls.back(), "CreatePageTexture 256x256x3");
}

TEST(TTexturePage, FreedPageIsDeletedAndItsRecordReused)
{
    FakeRenderer renderer;
    // Two 200 x 200 pieces cannot share a 256 x 256 page, so the second opens page 1.
    const TTexturePiece keep = AllocateTexturePlace(200, 200, 3, false);
    const TTexturePiece freed = AllocateTexturePlace(200, 200, 3, false);
    ASSERT_EQ(freed.pageIndex, 1);
    FreeTexturePiece(freed);
    EXPECT_EQ(renderer.calls.back(), "DeletePageTexture");
    // Freeing its only piece deletes the page texture, and its record stays as an unused entry.
    EXPECT_FALSE(TTexturePage::GetPage(1)->IsInUse());
    EXPECT_EQ(renderer.livePages, 1);

    // A RGBA piece needs a new page: the unused record is taken again, not a new one appended.
    const TTexturePiece reused = AllocateTexturePlace(50, 50, 4, false);
    EXPECT_EQ(reused.pageIndex, 1);
    EXPECT_EQ(TRenderer::GetTexturePageCount(), 2);
    EXPECT_EQ(TTexturePage::GetPage(1)->GetBytesPerTexel(), 4);
    // 50 * 50 = 2500 texels, on a record that now holds 4 bytes per texel though it held 3 before.
    EXPECT_EQ(TTexturePage::GetPage(1)->GetUsedArea(), 2500);
    EXPECT_EQ(keep.pageIndex, 0);
}

TEST(TTexturePage, FreeingAllPlacesMergesNodesBack)
{
    FakeRenderer renderer;
    std::vector<TTexturePiece> pieces;
    // Piece i is 10 + i wide and 40 - i high, so widths run 10 to 39 and heights 40 to 11.
    // Together they cover 16495 texels, all placed on page 0.
    for (int i = 0; i < 30; ++i)
        pieces.push_back(AllocateTexturePlace(10 + i, 40 - i, 3, false));
    for (const auto& piece : pieces)
        ASSERT_EQ(piece.pageIndex, 0);
    // Places never overlap.
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
        {
            wxRect a, b, clipped;
            pieces[i].place.ToWxRect(a);
            pieces[j].place.ToWxRect(b);
            // ClipRect returns false for places that at most touch, as the ClipRect test shows, so
            // shared edges pass.
            EXPECT_FALSE(ClipRect(clipped, a, b)) << i << " " << j;
        }
    // The pieces are freed in reverse order. Afterwards the empty page is deleted and no page
    // texture stays live.
    for (size_t i = pieces.size(); i-- > 0;)
        FreeTexturePiece(pieces[i]);
    EXPECT_FALSE(TTexturePage::GetPage(0)->IsInUse());
    EXPECT_EQ(TTexturePage::GetPage(0)->GetUsedArea(), 0);
    EXPECT_EQ(renderer.livePages, 0);
    // The whole page is available again as one place.
    EXPECT_EQ(AllocateTexturePlace(256, 256, 3, false).pageIndex, 0);
}

TEST(TTexturePage, FailedLayoutGivesPlacesBack)
{
    FakeRenderer renderer;
    TTexture* kept = nullptr;
    // kept takes page 0 with 4 bytes per texel, so the 3-byte pieces below need pages of their
    // own.
    ASSERT_TRUE(renderer.CreateTexture(kept, nullptr, 20, 10, 4, 80, false, false));
    // The first 256 x 256 piece gets a page of its own making, the second piece is refused one.
    renderer.pagesLeft = 1;
    TTexture* failed = nullptr;
    EXPECT_FALSE(renderer.CreateTexture(failed, nullptr, 300, 256, 3, 900, false, false));
    // The failed call leaves failed null and the page its first piece got unused, so only kept's
    // page stays live.
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(renderer.livePages, 1);
    EXPECT_FALSE(TTexturePage::GetPage(1)->IsInUse());

    TTexture texture;
    renderer.pagesLeft = 0;
    // With no pages left, even the first 256 x 10 piece is refused, and the texture is left with
    // no pieces and a byte size of 0.
    EXPECT_FALSE(LayoutTexture(300, 10, 3, texture, false, false));
    EXPECT_TRUE(texture.GetPieces().empty());
    EXPECT_EQ(texture.GetByteSize(), 0);

    // Releasing kept frees the last piece on page 0, so no page stays live.
    renderer.ReleaseTexture(kept);
    EXPECT_EQ(renderer.livePages, 0);
}

TEST(TTexturePage, StatisticsSumPagesInUse)
{
    FakeRenderer renderer;
    wxArrayString empty;
    // Five lines are produced even with no pages, with a fill ratio of 0.
    TRenderer::GetTextureStatistics(empty);
    ASSERT_EQ(empty.size(), 5u);
    EXPECT_EQ(empty[0], "Total Number Of Used Textures: 0 (Unused: 0)");
    EXPECT_EQ(empty[4], "Average Fill Ratio: 0 %");

    // The 4-byte piece opens page 0 and the 16 x 16 piece opens 3-byte page 1. The 256 x 256 piece
    // does not fit beside it and opens page 2. Freeing the 16 x 16 piece leaves page 1 unused.
    AllocateTexturePlace(128, 256, 4, false);
    const TTexturePiece freed = AllocateTexturePlace(16, 16, 3, false);
    AllocateTexturePlace(256, 256, 3, false);
    FreeTexturePiece(freed);
    wxArrayString lines;
    TRenderer::GetTextureStatistics(lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Total Number Of Used Textures: 2 (Unused: 1)");
    EXPECT_EQ(lines[1], "Textures With 3 Byte/Texel: 1, Textures With 4 Byte/Texel: 1");
    // The needed size counts whole pages in use: 256 * 256 * 4 bytes = 256 KB plus 256 * 256 * 3 =
    // 192 KB gives 448 KB. The used size counts pieces: 128 * 256 * 4 = 128 KB plus 192 KB gives
    // 320 KB, and 320 / 448 is 71 %.
    EXPECT_EQ(lines[2], "Total Needed Texture Size: 448 KB");
    EXPECT_EQ(lines[3], "Total Used Texture Size: 320 KB");
    EXPECT_EQ(lines[4], "Average Fill Ratio: 71 %");
}
