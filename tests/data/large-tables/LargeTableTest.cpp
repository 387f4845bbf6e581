// Loads of very large game documents: 100,000 copies of one owning link, 200,000 objects in
// descending id order. A linear load takes well under a second in a Release build and some ten
// seconds of CPU in a sanitized one; the quadratic loads they guard against take many minutes
// there. No test times itself: the CTest timeout of this program (tests/CMakeLists.txt) is the
// guard.
#include "data/model/DocumentTestDatabase.h"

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

TEST(LargeTable, AHundredThousandCopiesOfOneOwningLinkAreRepaired)
{
    std::string links;
    for (int i = 0; i < 100000; ++i)
        links += "<Link parentLink=\"T\" id=\"0\" tableId=\"1\"/>";
    const std::string objects = "<Object name=\"child\" id=\"0\" order=\"0\"/>"
                                "<Object name=\"holder\" id=\"1\" order=\"1\"><ObjectPosition x=\"0\" y=\"0\"/>"
                                "<ObjectCondition parentLink=\"F\" id=\"-1\" tableId=\"-1\"/><ObjectTexts>" +
                                links + "</ObjectTexts></Object>";
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(objects, 2), TBrelloquin::kGameDocument));
    const TBrelloquinObject holder = db.Find(kObjects, 1);
    EXPECT_EQ(1, holder.GetListLength(XN_ObjectTexts));
    EXPECT_TRUE(holder.HasLinkTo(XN_ObjectTexts, db.Find(kObjects, 0)));
    EXPECT_TRUE(log.Contains("99999 owning links in field ObjectTexts", wxLOG_Warning));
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
