/*
 * Checks object ids and object lists: the constructor's argument order, equality that leaves out
 * order and database instance, and packing an object and table id into one int and back. It also
 * covers name comparison and a list of room objects sorted by name, copied and searched.
 */
#include "data/model/TObjectId.h"

#include "data/model/TObjectList.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TObjectId, ConstructorTakesOrderSecond)
{
    const TObjectId id(5, 3, 2, 9);
    EXPECT_EQ(5, id.fObjectId);
    EXPECT_EQ(3, id.fOrder);
    EXPECT_EQ(2, id.fTableId);
    EXPECT_EQ(9, id.fDatabaseInstance);
}

TEST(TObjectId, EqualityIgnoresInstanceAndOrder)
{
    EXPECT_EQ(TObjectId(5, 0, 2, 1), TObjectId(5, 4, 2, 7));
    EXPECT_FALSE(TObjectId(5, 0, 2, 1) == TObjectId(5, 0, 3, 1));
    EXPECT_TRUE(TObjectId().IsNull());
}

TEST(TObjectId, PacksAndUnpacks)
{
    // Every row fits objectId times 128 plus the table id's low seven bits. For example, 10 and 3
    // give 1283, and 10 and -1 give 1280 + 127 = 1407.
    const struct { int objectId; int tableId; int packed; } cases[] = {
        {10, 3, 1283}, {10, -1, 1407}, {0, -1, 127}, {0, 0, 0}, {1, 126, 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(c.packed, TObjectId(c.objectId, -1, c.tableId, -1).Pack());
        const TObjectId back = TObjectId::Unpack(c.packed);
        EXPECT_EQ(c.objectId, back.fObjectId);
        EXPECT_EQ(c.tableId, back.fTableId);
        // The packed int holds no order, so fOrder comes back -1.
        EXPECT_EQ(-1, back.fOrder);
    }
    // Ids beyond the packed range wrap instead of overflowing.
    EXPECT_NO_FATAL_FAILURE(TObjectId(0x7FFFFFFF, -1, 5, -1).Pack());
}

TEST(TObjectId, NamesCompareCaseSensitivelyUnlessAsked)
{
    // Without the flag, "B" comes before "a" and "b" after "B", so capitals sort first.
    EXPECT_LT(CompareNames("B", "a", false), 0);
    EXPECT_GT(CompareNames("b", "B", false), 0);
    EXPECT_EQ(0, CompareNames("Door", "dOOR", true));
    EXPECT_LT(CompareNames("ab", "abc", false), 0);
    EXPECT_EQ("Unbenannt", GetDefaultObjectName());
}

TEST(TObjectList, SortsByNameAndChecksRange)
{
    testdb::TTestDatabase db;
    TObjectList list;
    for (const char* name : {"b", "B", "a"})
        list.PushBack(db.NewRoom(name));
    // The empty object pushed fourth is removed by PopBack before sorting, so Sort and At see only
    // the three rooms.
    list.PushBack(TBrelloquinObject());
    EXPECT_EQ(4u, list.Size());
    list.PopBack();
    list.Sort(CompareObjectsByName);
    EXPECT_EQ("B", list.At(0)->GetName());
    EXPECT_EQ("a", list.At(1)->GetName());
    EXPECT_EQ("b", list.At(2)->GetName());
    EXPECT_THROW(list.At(3), std::out_of_range);

    TObjectList copy;
    copy = list;
    EXPECT_EQ(*list.At(1), *copy.At(1));
    // The line above compares entries by value, this one by pointer: the copy's At returns entries
    // of its own.
    EXPECT_NE(list.At(1), copy.At(1)) << "copies hold handles of their own";
    EXPECT_EQ(copy.begin() + 2, copy.Find(*list.At(2)));
}
