// TPictureCache: decoded pictures by full path (compared without regard to case), each decoded once
// while cached, within a memory budget. Safe for several loading threads: one lock guards the
// cached pictures, another the paths being loaded, so one path is never decoded twice at once.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class TSprite;
class TTextureSprite;

class TPictureCache
{
public:
    // Decodes the whole picture of the sprite's path into it (TTextureSprite::ReadImage unless a
    // test installs another).
    using TLoader = std::function<bool(TTextureSprite& picture)>;

    // How long a caller waits for another caller's load of the same path before it gives up.
    static constexpr int kLoadWaitLimitMs = 10000;
    static constexpr int kLoadWaitStepMs = 20;

    TPictureCache();
    TPictureCache(const TPictureCache&) = delete;
    TPictureCache& operator=(const TPictureCache&) = delete;
    ~TPictureCache();

    void SetCheckFileTimes(bool check) { fCheckFileTimes = check; }
    // Budget in megabytes, clamped to 20..500; eviction goes down to 90 % of it.
    void SetSize(int megabytes);
    int GetMaximumSize() const { return fMaximumSize; }
    int GetLowMark() const { return fLowMark; }
    int GetUsedSize();

    // The decoded picture of the sprite's path with one use added (the caller gives it back with
    // TTextureSprite::SetUnused); null when it cannot be loaded or another caller's load of the
    // path does not finish within the wait limit.
    TTextureSprite* Get(const TSprite& sprite);
    // Deletes the oldest unused pictures down to the low mark when over budget; false when the
    // cache was not over budget.
    bool Evict();
    // Drops the entry of the path; a picture still in use is deleted once its last use ends.
    void Remove(const wxString& path);
    void GetStatistics(wxArrayString& lines);
    void Clear();

    void SetLoader(TLoader loader) { fLoader = std::move(loader); }

private:
    struct TNoCaseLess
    {
        bool operator()(const wxString& a, const wxString& b) const { return a.CmpNoCase(b) < 0; }
    };
    using TMap = std::map<wxString, TTextureSprite*, TNoCaseLess>;

    bool ClaimPath(const wxString& key);
    void ReleasePath(const wxString& key);
    // Under the cache lock: takes the entry out of the map and the eviction order.
    void RemoveEntryLocked(TMap::iterator entry);
    // Under the cache lock: deletes the retired pictures whose last use has ended.
    void DeleteRetiredLocked();

    bool fCheckFileTimes;
    std::mutex fCacheLock;
    std::mutex fLoadingLock;
    std::set<wxString, TNoCaseLess> fLoading;
    TMap fMap;
    std::deque<TMap::iterator> fEvictionOrder;
    // Pictures removed while still in use, deleted when their use ends.
    std::vector<TTextureSprite*> fRetired;
    int64_t fUsedSize;
    int fMaximumSize;
    int fLowMark;
    TLoader fLoader;
};
