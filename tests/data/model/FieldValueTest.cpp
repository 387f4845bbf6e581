/*
 * Checks the helpers that handle a raw field value slot by type number: the size of each type, the
 * values a slot is made and cleared with, the rules for comparing and assigning, the fallback
 * handed out for a null slot, and the written size estimates. Each test builds its slots through
 * Slot. Slot sizes a byte buffer with GetFieldValueSize, builds the value in it with
 * MakeFieldValue and destroys it with DestroyFieldValue, so the As... accessors read a value of
 * the slot's own type.
 */
#include "data/model/FieldValue.h"

#include "data/model/TLink.h"
#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace {

// One value slot of any type, made on construction and destroyed with the test.
class Slot
{
public:
    explicit Slot(int type)
        : fType(type), fBytes(std::make_unique<std::byte[]>(static_cast<size_t>(GetFieldValueSize(type))))
    {
        MakeFieldValue(fType, fBytes.get());
    }
    ~Slot() { DestroyFieldValue(fType, fBytes.get()); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    void* Get() { return fBytes.get(); }

private:
    int fType;
    std::unique_ptr<std::byte[]> fBytes;
};

} // namespace

TEST(FieldValue, SlotSizes)
{
    // ftNoType and the bare type number 18 both size as zero, while each class-typed slot is
    // exactly as large as its C++ type.
    const struct { int type; int size; } cases[] = {
        {ftBool, 1}, {ftInt, 4}, {ftFloat, 4}, {ftNoType, 0}, {ftPoint, 8}, {ftRect, 16},
        {ftString, int(sizeof(wxString))}, {ftPath, int(sizeof(wxFileName))}, {ftSprite, int(sizeof(TSprite))},
        {ftLink, int(sizeof(TLink))}, {ftLinkList, int(sizeof(TLinkList))}, {18, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.size, GetFieldValueSize(c.type));
    }
}

TEST(FieldValue, MadeAndClearedValues)
{
    Slot i(ftInt), f(ftFloat), p(ftPoint), r(ftRect), s(ftSprite), b(ftBool);
    EXPECT_EQ(-1, AsInt(i.Get()));
    EXPECT_EQ(-1.0f, AsFloat(f.Get()));
    EXPECT_EQ(wxPoint(0, 0), AsPoint(p.Get()));
    EXPECT_EQ(wxRect(0, 0, 0, 0), AsRect(r.Get()));
    EXPECT_EQ(100, AsSprite(s.Get()).GetScale());
    EXPECT_FALSE(AsBool(b.Get()));

    AsInt(i.Get()) = 7;
    AsSprite(s.Get()).SetName("frame");
    // The bool slot is left out of this loop, and the int and sprite were changed just before it
    // so that their clearing shows.
    for (auto [type, slot] : {std::pair{ftInt, &i}, {ftFloat, &f}, {ftPoint, &p}, {ftRect, &r}, {ftSprite, &s}})
        ClearFieldValue(type, slot->Get());
    EXPECT_EQ(-1, AsInt(i.Get()));
    EXPECT_EQ(-1.0f, AsFloat(f.Get()));
    // Clearing a point or rect does not give back the made value: every coordinate becomes -1,
    // where a new slot held zeros.
    EXPECT_EQ(wxPoint(-1, -1), AsPoint(p.Get()));
    EXPECT_EQ(wxRect(-1, -1, -1, -1), AsRect(r.Get()));
    EXPECT_EQ("", AsSprite(s.Get()).GetName());
}

TEST(FieldValue, CompareRules)
{
    Slot f(ftFloat), str(ftString), list(ftIntList);
    AsFloat(f.Get()) = 0.1f;
    const float tenth = 0.1f;
    EXPECT_EQ(0, CompareFieldValues(ftFloat, f.Get(), &tenth));

    AsString(str.Get()) = "Door";
    const wxString lower("door"), same("Door");
    // String comparison is case-sensitive, so "Door" against "door" answers nonzero.
    EXPECT_NE(0, CompareFieldValues(ftString, str.Get(), &lower));
    EXPECT_EQ(0, CompareFieldValues(ftString, str.Get(), &same));

    AsIntList(list.Get()) = {1, 2};
    const TIntList equalList{1, 2};
    EXPECT_NE(0, CompareFieldValues(ftIntList, list.Get(), &equalList)) << "lists always count as changed";
}

TEST(FieldValue, AssignCopiesListsAndSprites)
{
    Slot list(ftStringList), sprite(ftSprite);
    const TStringList texts{"a", "b"};
    AssignFieldValue(ftStringList, list.Get(), &texts);
    EXPECT_TRUE(StringListsEqual(texts, AsStringList(list.Get())));

    TSprite source;
    source.SetName("frame");
    source.SetPause(40);
    // Assignment copies more of a sprite than its name, shown here by the pause.
    AssignFieldValue(ftSprite, sprite.Get(), &source);
    EXPECT_EQ(40, AsSprite(sprite.Get()).GetPause());
}

TEST(FieldValue, NullSlotLogsAndHandsOutAResetFallback)
{
    ScopedLogCapture log;
    // On null the accessor logs and hands back a reference to a fallback int; the 5 written here
    // is gone by the next call, which hands out 0 again.
    int& value = AsInt(nullptr);
    EXPECT_EQ(0, value);
    EXPECT_TRUE(log.Contains("value for int is NULL"));
    value = 5;
    EXPECT_EQ(0, AsInt(nullptr));

    // Each accessor logs with its own type name, except the point list, which logs the word list
    // rather than its element type.
    const struct { const char* message; void (*access)(); } cases[] = {
        {"value for float is NULL", [] { AsFloat(nullptr); }},
        {"value for bool is NULL", [] { AsBool(nullptr); }},
        {"value for string is NULL", [] { AsString(nullptr); }},
        {"value for path is NULL", [] { AsPath(nullptr); }},
        {"value for rect is NULL", [] { AsRect(nullptr); }},
        {"value for point is NULL", [] { AsPoint(nullptr); }},
        {"value for sprite is NULL", [] { AsSprite(nullptr); }},
        {"value for TLink is NULL", [] { AsLink(nullptr); }},
        {"value for list is NULL", [] { AsPointList(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        log.Clear();
        c.access();
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST(FieldValue, SizeEstimates)
{
    Slot b(ftBool), i(ftInt), r(ftRect), s(ftString), rects(ftRectList);
    EXPECT_EQ(11 + 14 + 26, EstimateFieldValueSize(ftBool, b.Get(), false) +
                                EstimateFieldValueSize(ftInt, i.Get(), false) +
                                EstimateFieldValueSize(ftRect, r.Get(), false));
    AsString(s.Get()) = "abc";
    // The three characters of "abc" estimate 13.
    EXPECT_EQ(13, EstimateFieldValueSize(ftString, s.Get(), false));
    AsRectList(rects.Get()).resize(2);
    // Two default rects estimate 52, twice the 26 of a single rect, so the list itself adds
    // nothing to the estimate of its items here.
    EXPECT_EQ(52, EstimateFieldValueSize(ftRectList, rects.Get(), false));
}

TEST(FieldValue, ListEqualities)
{
    EXPECT_TRUE(PointListsEqual({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}));
    EXPECT_FALSE(PointListsEqual({{1, 2}}, {{1, 2}, {3, 4}}));
    // List equality for strings is case-sensitive, like the single string compare.
    EXPECT_FALSE(StringListsEqual({"A"}, {"a"}));
    EXPECT_TRUE(FloatListsEqual({0.5f}, {0.5f}));
    EXPECT_TRUE(RectListsEqual({wxRect(1, 2, 3, 4)}, {wxRect(1, 2, 3, 4)}));
}
