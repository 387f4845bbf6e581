// A very large hostile game document: 100,000 attributes on one element, in each encoding the
// player reads. It is refused in about a second even in a sanitized build; parsing it takes a
// minute of time quadratic in the number of attributes. No test times itself: the CTest timeout of this program (tests/CMakeLists.txt) is
// the guard.
#include "data/files/EncodedText.h"
#include "data/model/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace docdb;

// In every encoding the player reads: in UTF-16 the values' letter U+013C holds the byte of '<'.
TEST(LargeDocument, AHundredThousandAttributesOnOneElementAreRefused)
{
    std::string attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string(i) + "=\"~\"";
    const std::string document = "<BrelloquinAdventure version=\"121\"><Game name=\"g\" id=\"1\" order=\"1\"" +
                                 attributes + "/></BrelloquinAdventure>";
    for (const ETextEncoding encoding : kTextEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        TDocumentDatabase db;
        ScopedLogCapture log;
        EXPECT_FALSE(ReadDocument(db, EncodedText(document, encoding), TBrelloquin::kGameDocument));
        EXPECT_TRUE(log.Contains("has more than 1000 attributes; the document is refused", wxLOG_Error));
    }
}

} // namespace
