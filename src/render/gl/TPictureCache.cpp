// TPictureCache: lookup, loading outside the locks, budget, eviction in loading order and
// deferred deletion of pictures removed while in use.
#include "render/gl/TPictureCache.h"

#include "data/files/TDataFile.h"
#include "data/files/TPerfTimer.h"
#include "render/gl/TTextureSprite.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

namespace
{
// Limits for SetSize in megabytes; the two defaults below are already in bytes: a 40 MB budget
// that eviction brings down to 30 MB.
constexpr int kMinimumMegabytes = 20;
constexpr int kMaximumMegabytes = 500;
constexpr int kDefaultMaximum = 40 << 20;
constexpr int kDefaultLowMark = 30 << 20;
} // namespace

TPictureCache::TPictureCache()
    : fCheckFileTimes(false)
    , fUsedSize(0)
    , fMaximumSize(kDefaultMaximum)
    , fLowMark(kDefaultLowMark)
    , fLoader([](TTextureSprite& picture) { return picture.ReadImage(); })
{
}

TPictureCache::~TPictureCache()
{
    Clear();
}

void TPictureCache::SetSize(int megabytes)
{
    if (megabytes < kMinimumMegabytes)
    {
        wxLogWarning("Invalid cache size. Cache size set to minimum size of 20 MB.");
        megabytes = kMinimumMegabytes;
    }
    else if (megabytes > kMaximumMegabytes)
    {
        wxLogWarning("Invalid cache size. Cache size set to maximum size of 500 MB.");
        megabytes = kMaximumMegabytes;
    }
    // The low mark is 90 % of the budget in whole megabytes, truncated, but never under 10: 20 MB
    // gives 18 MB, and 45 MB gives 40 (40.5 truncated). It is worked out before the lock is taken.
    const int lowMark = std::max(static_cast<int>(megabytes * 0.9), 10);
    std::lock_guard<std::mutex> lock(fCacheLock);
    // Shifting by 20 turns megabytes into bytes; even the largest budget, 500 << 20 = 524,288,000,
    // still fits in an int.
    fMaximumSize = megabytes << 20;
    fLowMark = lowMark << 20;
}

int TPictureCache::GetUsedSize()
{
    std::lock_guard<std::mutex> lock(fCacheLock);
    return static_cast<int>(fUsedSize);
}

// Returns true once this caller's key is in the set of paths being loaded. While another caller
// holds the key, it polls every kLoadWaitStepMs until kLoadWaitLimitMs have passed. The set
// compares without case, so two spellings of a path wait for each other.
bool TPictureCache::ClaimPath(const wxString& key)
{
    TPerfTimer waited;
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(fLoadingLock);
            // insert reports false when the key is already there, that is, while another caller is
            // loading it.
            if (fLoading.insert(key).second)
                return true;
        }
        // The loading lock has already been let go at this point, so the holder can call
        // ReleasePath while this caller sleeps.
        if (waited.GetElapsed() >= kLoadWaitLimitMs)
        {
            wxLogError("Timed out waiting for picture %s to be loaded", key);
            return false;
        }
        TPerfTimer::Sleep(kLoadWaitStepMs);
    }
}

void TPictureCache::ReleasePath(const wxString& key)
{
    std::lock_guard<std::mutex> lock(fLoadingLock);
    fLoading.erase(key);
}

TTextureSprite* TPictureCache::Get(const TSprite& sprite)
{
    const wxFileName& path = sprite.GetPath();
    // A path without a file name is never claimed or cached.
    if (!path.HasName())
        return nullptr;
    const wxString key = path.GetFullPath();
    // The claim is held across both the lookup and the load. A second caller of the same path
    // therefore waits until the picture is in the map, then finds it there rather than decoding it
    // again.
    if (!ClaimPath(key))
        return nullptr;

    TTextureSprite* result = nullptr;
    {
        std::lock_guard<std::mutex> lock(fCacheLock);
        // Each lookup also sweeps away retired pictures whose use has ended.
        DeleteRetiredLocked();
        auto hit = fMap.find(key);
        if (hit != fMap.end())
        {
            // When file times are checked, a changed modification time makes the entry stale: it
            // is removed, and the picture is decoded afresh below.
            const bool fresh = !fCheckFileTimes || GetFileModificationTime(path) == hit->second->GetFileTime();
            if (fresh)
            {
                result = hit->second;
                result->SetInUse();
            }
            else
            {
                RemoveEntryLocked(hit);
            }
        }
    }

    if (!result)
    {
        // Decoding runs outside the cache lock, so other paths can be looked up meanwhile; only
        // this path is held, by the claim.
        auto picture = std::make_unique<TTextureSprite>();
        picture->SetTransparency(sprite.GetTransparencyMode(), sprite.GetTransparencyColor());
        picture->SetPath(path);
        if (fLoader(*picture))
        {
            result = picture.release();
            result->SetInUse();
            std::lock_guard<std::mutex> lock(fCacheLock);
            // The size is counted at once. Get never evicts, so the cache may stay over budget
            // until Evict is called.
            fUsedSize += result->GetByteSize();
            if (fCheckFileTimes)
                result->SetFileTime(GetFileModificationTime(path));
            // New entries go to the front of the eviction order, so the back holds the entries
            // loaded longest ago.
            auto [entry, inserted] = fMap.emplace(key, result);
            if (inserted)
                fEvictionOrder.push_front(entry);
        }
        else
        {
            wxLogError("Could not load picture %s!", key);
        }
    }

    // The claim is given back on every way out, loaded or not. After a failed load, the next
    // caller of the path tries again.
    ReleasePath(key);
    return result;
}

bool TPictureCache::Evict()
{
    std::lock_guard<std::mutex> lock(fCacheLock);
    DeleteRetiredLocked();
    // Nothing is freed until the used size exceeds the maximum. Then pictures are freed down to
    // the low mark: with the defaults, 41 MB used frees the oldest unused pictures until at most
    // 30 MB remain, or until none is left to free.
    if (fUsedSize <= fMaximumSize)
        return false;
    // position counts from the back of the deque, so skip 0 is the oldest entry; skip grows past
    // each picture that is still in use.
    size_t skip = 0;
    while (fUsedSize > fLowMark && skip < fEvictionOrder.size())
    {
        auto position = fEvictionOrder.end() - 1 - static_cast<std::ptrdiff_t>(skip);
        TMap::iterator entry = *position;
        TTextureSprite* picture = entry->second;
        if (!picture)
        {
            wxLogWarning("Cache contains empty entry!");
            fEvictionOrder.erase(position);
            fMap.erase(entry);
            continue;
        }
        if (picture->IsInUse())
        {
            // A picture in use stays; the loop moves on to the next newer entry.
            ++skip;
            continue;
        }
        fUsedSize -= picture->GetByteSize();
        delete picture;
        fEvictionOrder.erase(position);
        fMap.erase(entry);
    }
    // True means the cache was over budget, even when pictures in use kept it above the low mark.
    return true;
}

void TPictureCache::Remove(const wxString& path)
{
    std::lock_guard<std::mutex> lock(fCacheLock);
    auto entry = fMap.find(path);
    if (entry != fMap.end())
        RemoveEntryLocked(entry);
}

void TPictureCache::RemoveEntryLocked(TMap::iterator entry)
{
    TTextureSprite* picture = entry->second;
    if (picture)
    {
        fUsedSize -= picture->GetByteSize();
        // A caller may still be copying from it: it goes when that caller is done.
        if (picture->IsInUse())
            fRetired.push_back(picture);
        else
            delete picture;
    }
    // The deque holds map iterators. These stay valid while other map entries are erased, which is
    // why a linear search can find this one.
    auto position = std::find(fEvictionOrder.begin(), fEvictionOrder.end(), entry);
    if (position != fEvictionOrder.end())
        fEvictionOrder.erase(position);
    // The map entry is erased last, because the search above compares against its iterator.
    fMap.erase(entry);
}

void TPictureCache::DeleteRetiredLocked()
{
    // Retired pictures still in use are kept for a later sweep in Get or Evict.
    std::erase_if(fRetired, [](TTextureSprite* picture) {
        if (picture->IsInUse())
            return false;
        delete picture;
        return true;
    });
}

void TPictureCache::GetStatistics(wxArrayString& lines)
{
    std::lock_guard<std::mutex> lock(fCacheLock);
    lines.Add(wxString::Format("Total Number Of Files In Cache: %zu", fMap.size()));
    // Free is the budget minus the used size, and it goes negative when the cache is over budget.
    lines.Add(wxString::Format("Used: %lld KB, Free: %lld KB", static_cast<long long>(fUsedSize / 1024),
                               static_cast<long long>((fMaximumSize - fUsedSize) / 1024)));
    lines.Add(wxString());
    // Pictures are listed in eviction order, newest first.
    for (const TMap::iterator& entry : fEvictionOrder)
    {
        const int size = entry->second ? entry->second->GetByteSize() : 0;
        lines.Add(wxString::Format("%s (%d KB)", entry->first, size / 1024));
    }
}

void TPictureCache::Clear()
{
    std::lock_guard<std::mutex> lock(fCacheLock);
    // Every picture is deleted whether or not it is in use, so callers must have given theirs back
    // first.
    for (auto& [path, picture] : fMap)
        delete picture;
    for (TTextureSprite* picture : fRetired)
        delete picture;
    fRetired.clear();
    fMap.clear();
    fEvictionOrder.clear();
    fUsedSize = 0;
}
