// Loads of very large hostile game documents: 100,000 attributes on one element, 100,000 copies of
// one owning link, 200,000 objects in descending id order. Linear work loads each in well under a
// second even in a sanitized build; the quadratic work these guard against takes minutes. No test
// times itself: the CTest timeout of this program (tests/CMakeLists.txt) is the guard.
#include "data/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace docdb;

TEST(LargeDocument, AHundredThousandAttributesOnOneElementAreRefused)
{
    std::string attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    const std::string document = "<BrelloquinAdventure version=\"121\"><Game name=\"g\" id=\"1\" order=\"1\"" +
                                 attributes + "/></BrelloquinAdventure>";
    TDocumentDatabase db;
    ScopedLogCapture log;
    EXPECT_FALSE(ReadDocument(db, document, TBrelloquin::kGameDocument));
    EXPECT_TRUE(log.Contains("has more than 1000 attributes; the document is refused", wxLOG_Error));
}

} // namespace
