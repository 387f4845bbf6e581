/*
 * Checks that a new document has no read or write version, is not a savegame and has an empty
 * path. It also checks that the version range test uses the read version when reading and the
 * write version once the writing mode is set.
 */
#include "data/files/TDocumentFile.h"

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

// Exposes the writing mode that a document writer sets before it opens its file.
class TWritingDocument : public TDocumentFile
{
public:
    TWritingDocument() { SetMode(kWriting); }
};

struct RangeCase
{
    int version, from, to;
    bool inRange;
};

// A `to` of -1 leaves the range open above. `from` is inclusive and `to` exclusive: 109 is in
// 100..110 but 110 is not. An unset version of -1 falls below a `from` of 0.
const RangeCase kRanges[] = {
    {121, 100, -1, true},
    {110, 100, 110, false},
    {109, 100, 110, true},
    {99, 100, -1, false},
    {-1, 0, -1, false},
};

} // namespace

TEST(TDocumentFile, StartsUnversionedAndNoSavegame)
{
    TDocumentFile document;
    EXPECT_EQ(-1, document.GetReadVersion());
    EXPECT_EQ(-1, document.GetWriteVersion());
    EXPECT_FALSE(document.IsSaveGame());
    EXPECT_TRUE(document.GetDocumentPath().GetFullPath().empty());
}

TEST(TDocumentFile, VersionRangeUsesTheReadVersionUnlessWriting)
{
    for (const RangeCase& c : kRanges)
    {
        SCOPED_TRACE(wxString::Format("%d in %d..%d", c.version, c.from, c.to).ToStdString());
        TDocumentFile reading;
        // The version not under test is 5. In each row that expects true, and in the last row
        // where 5 would lie in 0 onwards, consulting the wrong version flips the result.
        reading.SetVersions(c.version, 5);
        EXPECT_EQ(c.inRange, reading.IsVersionInRange(c.from, c.to));

        TWritingDocument writing;
        writing.SetVersions(5, c.version);
        EXPECT_EQ(c.inRange, writing.IsVersionInRange(c.from, c.to));
    }
}
