// Tests of values: random values from the game's generator and the console listing.
#include "data/game/KindTestGame.h"
#include "data/model/TestDatabase.h"

#include "platform/TRandom.h"

#include <gtest/gtest.h>

#include <climits>

using namespace kindtest;

namespace {

// A range for SetRandomValue, with both ends inclusive.
struct RandomCase
{
    int minimum, maximum;
};

// Covers a single number, small ranges around zero, a range 32768 wide, and the full int range.
// The full range's width of 4294967296 only fits the 64-bit arithmetic below.
const RandomCase kRanges[] = {{5, 5}, {0, 2}, {-3, 3}, {100, 32867}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};

TEST(TValue, SetRandomValueDrawsFromTheGameGenerator)
{
    TKindTestGame db;
    const TValue value = db.Create(eValues, TBrelloquinObject(), -1);
    for (const RandomCase& c : kRanges) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum);
        for (uint32_t seed = 1; seed < 50; ++seed) {
            // Seeding twice with the same number makes this Next and the draw inside
            // SetRandomValue return the same r.
            TRandom::Seed(seed);
            const int64_t r = TRandom::Next();
            TRandom::Seed(seed);
            value.SetRandomValue(c.minimum, c.maximum);
            // Width in 64 bits. For -3..3 it is 7, so r = 10 expects -3 + 10 % 7 = 0.
            const int64_t range = static_cast<int64_t>(c.maximum) - c.minimum + 1;
            EXPECT_EQ(c.minimum + r % range, value.GetInt(XN_ValueInt));
        }
    }
}

TEST(TValue, SmallRangeReachesEveryNumber)
{
    TKindTestGame db;
    const TValue value = db.Create(eValues, TBrelloquinObject(), -1);
    // A fixed seed makes the 100 draws repeatable, so the check that every number appears cannot
    // flicker.
    TRandom::Seed(7);
    bool seen[3] = {};
    for (int i = 0; i < 100; ++i) {
        value.SetRandomValue(0, 2);
        const int v = value.GetInt(XN_ValueInt);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(TValue, MaximumBelowMinimumLeavesTheValue)
{
    TKindTestGame db;
    const TValue value = db.Create(eValues, TBrelloquinObject(), -1);
    value.SetInt(XN_ValueInt, 12, false);
    testdb::TRecordingListener listener;
    value.AddObserver(&listener, 1);
    // Both calls put the maximum below the minimum. The value is expected to stay 12, with no
    // notification.
    value.SetRandomValue(5, 4);
    value.SetRandomValue(5, -100);
    EXPECT_EQ(12, value.GetInt(XN_ValueInt));
    EXPECT_TRUE(listener.fCalls.empty());

    // A range of one number is valid and stores exactly that number.
    value.SetRandomValue(9, 9);
    EXPECT_EQ(9, value.GetInt(XN_ValueInt));
    ASSERT_EQ(1u, listener.fCalls.size()) << "a random value is stored with notification";
    EXPECT_EQ(XN_ValueInt, listener.fCalls[0].fieldId);
    value.RemoveObserver(&listener);
}

TEST(TValue, ListAll)
{
    TKindTestGame db;
    wxArrayString lines;
    // With no values, only the single heading line is produced.
    TValue::ListAll(lines, db);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("This Game Has No Values", lines[0]);

    const TValue b = db.Create(eValues, TBrelloquinObject(), -1, "b");
    const TValue a = db.Create(eValues, TBrelloquinObject(), -1, "a");
    a.SetInt(XN_ValueInt, 42, false);
    lines.clear();
    TValue::ListAll(lines, db);
    ASSERT_EQ(3u, lines.size());
    // Entries are sorted by name, so a comes before b. b was never set and shows -1.
    EXPECT_EQ("All Values:", lines[0]);
    EXPECT_EQ(wxString::Format("Value: \"a\" (Id: %d), Value: 42", a.GetId().fObjectId), lines[1]);
    EXPECT_EQ(wxString::Format("Value: \"b\" (Id: %d), Value: -1", b.GetId().fObjectId), lines[2]);
}

} // namespace
