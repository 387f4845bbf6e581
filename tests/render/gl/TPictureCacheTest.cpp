// Tests of the picture cache: budget clamping, case-insensitive lookup, one decode per path,
// eviction in loading order around pictures in use, deferred deletion, failed loads, statistics
// and the time limit on waiting for another caller's load.
#include "render/gl/TPictureCache.h"

#include "render/gl/TTextureSprite.h"

#include "render/gl/FakeRenderer.h"
#include "ScopedClock.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <thread>

namespace
{
// Wraps a path in a sprite, the key that the cache looks pictures up by.
TSprite SpriteOf(const wxString& path)
{
    return TSprite(wxFileName(path));
}

// A loader that makes pictures of a size chosen by the file name (in KiB of RGBA) without files.
struct SizedLoader
{
    // Maps a file name, without folder or extension, to the picture's height. Each row is 256 RGBA
    // pixels, which is 1 KiB, so the height equals the size in KiB: 4096 rows make 4 MiB.
    std::map<wxString, int> kilobytes;
    int loads = 0;
    bool operator()(TTextureSprite& picture)
    {
        // Every call is counted, including failed ones, so tests can tell a cache hit from a fresh
        // load.
        ++loads;
        auto size = kilobytes.find(picture.GetPath().GetName());
        // A name that is not in the map makes the load fail, and the cache then returns null.
        if (size == kilobytes.end())
            return false;
        picture.SetCutting(wxRect(0, 0, 256, size->second));
        return picture.Allocate(true);
    }
};
} // namespace

TEST(TPictureCache, SizeIsClampedWithWarnings)
{
    // In these cases the low mark is nine tenths of the size in whole MiB, rounded down: 20 gives
    // 18, 500 gives 450 and 33 gives 29.
    const struct
    {
        int megabytes, maximum, lowMark;
        const char* warning;
    } cases[] = {
        {10, 20, 18, "Invalid cache size. Cache size set to minimum size of 20 MB."},
        {700, 500, 450, "Invalid cache size. Cache size set to maximum size of 500 MB."},
        {33, 33, 29, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.megabytes);
        TPictureCache cache;
        ScopedLogCapture log;
        cache.SetSize(c.megabytes);
        // Sizes are set in MiB and read back in bytes, hence the shift by 20.
        EXPECT_EQ(cache.GetMaximumSize(), c.maximum << 20);
        EXPECT_EQ(cache.GetLowMark(), c.lowMark << 20);
        // Only a size that had to be clamped logs a warning; a size within range logs nothing at
        // all.
        if (c.warning)
            EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
        else
            EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(TPictureCache, DecodesEachPathOnceWhatEverItsCase)
{
    FakeRenderer renderer;
    ScopedTempDir dir;
    WriteSolidPng(dir.File("Room.png"), 8, 4, {10, 20, 30, 255});
    TPictureCache cache;
    int loads = 0;
    cache.SetLoader([&](TTextureSprite& picture) {
        ++loads;
        return picture.ReadImage();
    });
    TTextureSprite* first = cache.Get(SpriteOf(dir.File("Room.png")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 8);
    EXPECT_EQ(first->GetHeight(), 4);
    // Colours come back packed as 0x00BBGGRR, so RGB (10, 20, 30) reads as 10 | 20 << 8 | 30 <<
    // 16.
    EXPECT_EQ(first->GetPixelColour(wxPoint(3, 2), 1.0f), 10 | 20 << 8 | 30 << 16);
    // The same path in upper case returns the same entry, and the loader has still run only once.
    TTextureSprite* second = cache.Get(SpriteOf(dir.File("ROOM.PNG")));
    EXPECT_EQ(second, first);
    EXPECT_EQ(loads, 1);
    // This picture counts three bytes per pixel: 8 x 4 x 3 = 96.
    EXPECT_EQ(cache.GetUsedSize(), 8 * 4 * 3);
    // Each Get counts as one use, so two gets need two releases.
    first->SetUnused();
    first->SetUnused();
}

TEST(TPictureCache, EmptyPathGivesNothing)
{
    TPictureCache cache;
    SizedLoader loader;
    cache.SetLoader(std::ref(loader));
    // An empty sprite returns null before the loader is ever called.
    EXPECT_EQ(cache.Get(TSprite()), nullptr);
    EXPECT_EQ(loader.loads, 0);
}

TEST(TPictureCache, FailedLoadIsLoggedAndTriedAgain)
{
    TPictureCache cache;
    SizedLoader loader;
    cache.SetLoader(std::ref(loader));
    ScopedLogCapture log;
    EXPECT_EQ(cache.Get(SpriteOf("/nowhere/missing.png")), nullptr);
    EXPECT_TRUE(log.Contains("Could not load picture /nowhere/missing.png!", wxLOG_Error));
    // A failed load is not cached: the second request runs the loader again, so the count reaches
    // 2.
    EXPECT_EQ(cache.Get(SpriteOf("/nowhere/missing.png")), nullptr);
    EXPECT_EQ(loader.loads, 2);
}

TEST(TPictureCache, EvictionSkipsPicturesInUseAndStopsAtTheLowMark)
{
    TPictureCache cache;
    SizedLoader loader;
    // Six pictures of 4 MiB (256 x 4096 RGBA) against 20 MiB with a low mark of 18 MiB.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        loader.kilobytes[name] = 4096;
    cache.SetLoader(std::ref(loader));
    // 20 MiB makes the low mark 18 MiB.
    cache.SetSize(20);
    std::map<wxString, TTextureSprite*> pictures;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
    {
        pictures[name] = cache.Get(SpriteOf(wxString("/p/") + name + ".png"));
        ASSERT_NE(pictures[name], nullptr);
        // Every picture except a is released, so a is the only one still in use.
        if (name != wxString("a"))
            pictures[name]->SetUnused();
    }
    // Six pictures of 4 MiB make 24 MiB, which is over the 20 MiB budget.
    EXPECT_EQ(cache.GetUsedSize(), 24 << 20);
    // Eviction walks the pictures in loading order. It skips a, removes b (used size 20 MiB) and c
    // (16 MiB), then stops because 16 is below the low mark of 18.
    EXPECT_TRUE(cache.Evict());
    // a is in use and stays in its place; b and c go, which reaches 16 MiB.
    EXPECT_EQ(cache.GetUsedSize(), 16 << 20);
    wxArrayString lines;
    cache.GetStatistics(lines);
    // The seven lines are the file count, the used and free sizes, a blank line and one line for
    // each of the four pictures left.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Total Number Of Files In Cache: 4");
    // Free is the budget minus the used size: 20 - 16 = 4 MiB.
    EXPECT_EQ(lines[1], wxString::Format("Used: %d KB, Free: %d KB", 16 << 10, 4 << 10));
    EXPECT_EQ(lines[2], "");
    // Pictures are listed newest first, so f comes first and a, the first one loaded, comes last.
    EXPECT_EQ(lines[3], "/p/f.png (4096 KB)");
    EXPECT_EQ(lines[6], "/p/a.png (4096 KB)");
    EXPECT_FALSE(cache.Evict()) << "not over budget any more";
    pictures["a"]->SetUnused();
}

TEST(TPictureCache, APictureHandedOutTwiceStaysUntilBothAreDone)
{
    TPictureCache cache;
    SizedLoader loader;
    // 16 MiB plus 8 MiB is 24 MiB, over the 20 MiB budget.
    loader.kilobytes["a"] = 16384;
    loader.kilobytes["b"] = 8192;
    cache.SetLoader(std::ref(loader));
    cache.SetSize(20);
    TTextureSprite* first = cache.Get(SpriteOf("/p/a.png"));
    TTextureSprite* again = cache.Get(SpriteOf("/p/a.png"));
    ASSERT_EQ(first, again);
    // Releasing one of the two uses leaves a still in use through `again`.
    first->SetUnused();
    cache.Get(SpriteOf("/p/b.png"))->SetUnused();
    cache.Evict();
    // b went; a is still used by the second caller.
    EXPECT_EQ(cache.GetUsedSize(), 16 << 20);
    EXPECT_EQ(again->GetWidth(), 256);
    again->SetUnused();
    // a is unused now, but 16 MiB is under the budget, so eviction leaves it where it is.
    cache.Evict();
    EXPECT_EQ(cache.GetUsedSize(), 16 << 20) << "under budget now: nothing more to trim";
}

TEST(TPictureCache, RemovingAPictureInUseDefersItsDeletion)
{
    TPictureCache cache;
    SizedLoader loader;
    loader.kilobytes["a"] = 64;
    cache.SetLoader(std::ref(loader));
    TTextureSprite* picture = cache.Get(SpriteOf("/p/a.png"));
    ASSERT_NE(picture, nullptr);
    // Removal matches the path regardless of case and stops counting the picture at once, even
    // while it is still in use.
    cache.Remove("/P/A.PNG");
    EXPECT_EQ(cache.GetUsedSize(), 0);
    // Still readable by its user (the sanitizer would catch a freed picture).
    EXPECT_EQ(picture->GetHeight(), 64);
    picture->SetUnused();
    cache.Evict();
    // Because of the removal, this request loads the picture again instead of finding it cached.
    TTextureSprite* reloaded = cache.Get(SpriteOf("/p/a.png"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(loader.loads, 2);
    reloaded->SetUnused();
    // Removing a path that is not in the cache changes nothing: the used size stays at 64 x 256 x
    // 4 = 65536 bytes.
    cache.Remove("/p/not-cached.png");
    EXPECT_EQ(cache.GetUsedSize(), 64 * 256 * 4);
}

TEST(TPictureCache, WaitingForAnotherLoadHasATimeLimit)
{
    ScopedClock clock;
    TPictureCache cache;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    // The loader first reports that it has started, then blocks until released, which keeps a load
    // in progress while the main thread asks for the same picture.
    cache.SetLoader([&](TTextureSprite& picture) {
        started.set_value();
        released.wait();
        picture.SetCutting(wxRect(0, 0, 2, 2));
        return picture.Allocate(false);
    });
    TTextureSprite* slow = nullptr;
    std::thread first([&] { slow = cache.Get(SpriteOf("/p/slow.png")); });
    // Waiting here ensures that the load is already running when the second request arrives.
    started.get_future().wait();

    ScopedLogCapture log;
    // A request for the same picture in another case waits for the running load, then gives up and
    // returns null. The logged message uses the path as it was asked for.
    EXPECT_EQ(cache.Get(SpriteOf("/p/SLOW.png")), nullptr);
    EXPECT_TRUE(log.Contains("Timed out waiting for picture /p/SLOW.png to be loaded", wxLOG_Error));
    // The counter is compared with the limit in milliseconds times 1000.
    EXPECT_GE(clock.GetCounter(), int64_t{TPictureCache::kLoadWaitLimitMs} * 1000);

    release.set_value();
    first.join();
    ASSERT_NE(slow, nullptr);
    slow->SetUnused();
    // A second run of the loader would call set_value on a promise that is already satisfied,
    // which throws, so getting the same pointer back shows that the first load was cached.
    EXPECT_EQ(cache.Get(SpriteOf("/p/slow.png")), slow) << "the first caller's load is cached";
    slow->SetUnused();
}

TEST(TPictureCache, ChangedFilesAreReloadedWhenFileTimesAreChecked)
{
    FakeRenderer renderer;
    ScopedTempDir dir;
    const wxString path = dir.File("room.png");
    WriteSolidPng(path, 4, 4, {1, 2, 3, 255});
    TPictureCache cache;
    cache.SetCheckFileTimes(true);
    int loads = 0;
    cache.SetLoader([&](TTextureSprite& picture) {
        ++loads;
        return picture.ReadImage();
    });
    cache.Get(SpriteOf(path))->SetUnused();
    cache.Get(SpriteOf(path))->SetUnused();
    // While the file is unchanged, checking its time does not cause a reload.
    EXPECT_EQ(loads, 1);

    WriteSolidPng(path, 4, 4, {9, 9, 9, 255});
    // Setting the modification time an hour ahead makes the rewrite show up even when both writes
    // fall within the file system's time resolution.
    const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Hours(1);
    ASSERT_TRUE(wxFileName(path).SetTimes(&later, &later, nullptr));
    TTextureSprite* fresh = cache.Get(SpriteOf(path));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(fresh->GetPixelColour(wxPoint(0, 0), 1.0f), 0x090909);
    // The stale entry's 48 bytes are replaced, not added to: the total is still 4 x 4 x 3.
    EXPECT_EQ(cache.GetUsedSize(), 4 * 4 * 3) << "the stale picture's size is gone";
    fresh->SetUnused();
}
