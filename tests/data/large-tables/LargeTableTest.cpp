// Loads of a very large game document: 200,000 objects in descending id order. A linear load makes
// the 200,000 objects in about a second in a Release build and some ten seconds in a sanitized one;
// the quadratic load it guards against takes many minutes there. No test times itself: the CTest
// timeout of this program (tests/CMakeLists.txt) is the guard.
#include "data/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace docdb;

std::string ObjectsDocument(const std::string& objects, int newId)
{
    return GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"" + std::to_string(newId) +
                        "\" tableId=\"1\">" + objects + "</Objects><Loadings newId=\"0\" tableId=\"3\"/>");
}

TEST(LargeTable, TwoHundredThousandObjectsInDescendingIdOrderLoad)
{
    constexpr int count = 200000;
    std::string objects;
    for (int id = count - 1; id >= 0; --id)
        objects += "<Object id=\"" + std::to_string(id) + "\"/>";
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(objects, count), TBrelloquin::kGameDocument));
    const std::vector<int> ids = db.Ids(kObjects);
    ASSERT_EQ(static_cast<size_t>(count), ids.size());
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(i, ids[static_cast<size_t>(i)]);
    EXPECT_EQ(count, db.Table(kObjects).GetNextFreeId());
    EXPECT_EQ(0, db.GetReadProblemCount());
}

} // namespace
