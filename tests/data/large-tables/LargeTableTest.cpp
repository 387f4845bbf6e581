// Very large game documents: 100,000 copies of one owning link, 200,000 objects in descending id
// order (both in each encoding the player reads), 150,000 owned objects deleted one by one after the load (as the upgrade of a game deletes
// every object's empty sprite). Linear work takes well under a second in a Release build and some
// ten seconds of CPU in a sanitized one; the quadratic forms they guard against take many minutes
// there. No test times itself: the CTest timeout of this program (tests/CMakeLists.txt) is the
// guard.
#include "data/files/EncodedText.h"
#include "data/model/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace docdb;

std::string ObjectsDocument(const std::string& objects, int newId)
{
    return GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"" + std::to_string(newId) +
                        "\" tableId=\"1\">" + objects + "</Objects><Loadings newId=\"0\" tableId=\"3\"/>");
}

// The document in the encoding, behind a declaration that names it.
std::string InEncoding(const std::string& document, ETextEncoding encoding)
{
    return EncodedText(std::string_view(document).substr(document.find("?>") + 2), encoding);
}

// Each encoding a test of its own, under the timeout of one.
class LargeTableInEncoding : public testing::TestWithParam<ETextEncoding>
{
};

INSTANTIATE_TEST_SUITE_P(Encodings, LargeTableInEncoding, testing::ValuesIn(kTextEncodings),
                         [](const testing::TestParamInfo<ETextEncoding>& info) {
                             std::string name = EncodingName(info.param);
                             std::erase(name, '-');
                             return name;
                         });

TEST_P(LargeTableInEncoding, AHundredThousandCopiesOfOneOwningLinkAreRepaired)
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
    ASSERT_TRUE(ReadDocument(db, InEncoding(ObjectsDocument(objects, 2), GetParam()), TBrelloquin::kGameDocument));
    const TBrelloquinObject holder = db.Find(kObjects, 1);
    EXPECT_EQ(1, holder.GetListLength(XN_ObjectTexts));
    EXPECT_TRUE(holder.HasLinkTo(XN_ObjectTexts, db.Find(kObjects, 0)));
    EXPECT_TRUE(log.Contains("99999 owning links in field ObjectTexts", wxLOG_Warning));
}

TEST_P(LargeTableInEncoding, TwoHundredThousandObjectsInDescendingIdOrderLoad)
{
    constexpr int count = 200000;
    std::string objects;
    for (int id = count - 1; id >= 0; --id)
        objects += "<Object id=\"" + std::to_string(id) + "\"/>";
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, InEncoding(ObjectsDocument(objects, count), GetParam()), TBrelloquin::kGameDocument));
    const std::vector<int> ids = db.Ids(kObjects);
    ASSERT_EQ(static_cast<size_t>(count), ids.size());
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(i, ids[static_cast<size_t>(i)]);
    EXPECT_EQ(count, db.Table(kObjects).GetNextFreeId());
    EXPECT_EQ(0, db.GetReadProblemCount());
}

TEST(LargeTable, AHundredAndFiftyThousandOwnedObjectsAreDeletedOneByOne)
{
    // Holder 2k owns child 2k+1 through its condition link.
    constexpr int pairs = 150000;
    std::string objects;
    for (int k = 0; k < pairs; ++k) {
        const std::string holder = std::to_string(2 * k), child = std::to_string(2 * k + 1);
        objects += "<Object name=\"h" + std::to_string(k) + "\" id=\"" + holder + "\" order=\"" + holder +
                   "\"><ObjectPosition x=\"0\" y=\"0\"/><ObjectCondition parentLink=\"T\" id=\"" + child +
                   "\" tableId=\"1\"/><ObjectTexts/></Object><Object name=\"c" + std::to_string(k) + "\" id=\"" +
                   child + "\" order=\"" + child + "\"/>";
    }
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(objects, 2 * pairs), TBrelloquin::kGameDocument));
    ASSERT_EQ(2 * pairs, db.GetObjectCount(kObjects));
    TBrelloquinObject found;
    // The name index is in use before the deletions.
    ASSERT_TRUE(db.FindObjectByName("c7", kObjects, found));

    const TBrelloquinObject firstChild = db.Find(kObjects, 1);
    for (int k = 0; k < pairs; ++k) {
        const TBrelloquinObject holder = db.Find(kObjects, 2 * k);
        ASSERT_FALSE(holder.IsEmpty()) << k;
        const TBrelloquinObject child(&holder.GetLink(XN_ObjectCondition));
        ASSERT_EQ(2 * k + 1, child.GetId().fObjectId);
        ASSERT_TRUE(db.DeleteObject(child)) << k;
        ASSERT_TRUE(child.IsEmpty()) << k;
        ASSERT_TRUE(holder.GetLink(XN_ObjectCondition).IsEmpty()) << k;
    }
    EXPECT_TRUE(firstChild.IsEmpty());
    EXPECT_TRUE(db.Find(kObjects, 2 * pairs - 1).IsEmpty());

    const std::vector<int> ids = db.Ids(kObjects);
    ASSERT_EQ(static_cast<size_t>(pairs), ids.size());
    for (int k = 0; k < pairs; ++k)
        ASSERT_EQ(2 * k, ids[static_cast<size_t>(k)]);
    EXPECT_FALSE(db.FindObjectByName("c7", kObjects, found));
    ASSERT_TRUE(db.FindObjectByName("h7", kObjects, found));
    EXPECT_EQ(14, found.GetId().fObjectId);
    EXPECT_EQ(0, db.GetReadProblemCount());
}

} // namespace
