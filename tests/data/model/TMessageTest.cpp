// Tests of the message record: the defaults a sender and a receiver start from.
#include "data/model/TMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(TMessage, NewRecordHasCodeZeroEmptyTextAndPathAndAllIntsMinusOne)
{
    const TMessage message;
    EXPECT_EQ(message.code, 0);
    EXPECT_TRUE(message.text.empty());
    EXPECT_FALSE(message.path.IsOk());
    // Each entry of ints is checked, whatever the array's length.
    for (int value : message.ints)
        EXPECT_EQ(value, -1);
}

TEST(TMessage, CopyKeepsEveryMember)
{
    TMessage request;
    request.code = kMessagePlaySound;
    // Non-ASCII text given as UTF-8 bytes, so the copy is checked to keep the whole text.
    request.text = wxString::FromUTF8("Stimme \xc3\xbc");
    request.path = wxFileName("sounds/intro.ogg");
    request.ints[0] = 80;
    request.ints[1] = -100;
    request.ints[2] = 1;
    request.ints[3] = 2;

    const TMessage copy = request;
    // The test ties kMessagePlaySound to the number 4098.
    EXPECT_EQ(copy.code, 4098);
    EXPECT_EQ(copy.text, request.text);
    // Paths are compared by their full path text.
    EXPECT_EQ(copy.path.GetFullPath(), request.path.GetFullPath());
    EXPECT_EQ(copy.ints[0], 80);
    EXPECT_EQ(copy.ints[1], -100);
    EXPECT_EQ(copy.ints[2], 1);
    EXPECT_EQ(copy.ints[3], 2);
}

} // namespace
