// A very large hostile game document: 100,000 attributes on one element. It is refused in about a
// second even in a sanitized build; parsing it takes a minute of time quadratic in the number of
// attributes. No test times itself: the CTest timeout of this program (tests/CMakeLists.txt) is
// the guard.
#include "data/model/DocumentTestDatabase.h"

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
