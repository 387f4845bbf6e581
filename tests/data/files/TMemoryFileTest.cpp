/*
 * Checks TMemoryFile. Reserve must refuse 15 MiB (0xF00000) and more, and negative sizes. A
 * smaller request must keep a larger block. Reading the data of a file with no block must log an
 * error and return null, and Reserve(0) followed by Free must leave size 0.
 */
#include "data/files/TMemoryFile.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

TEST(TMemoryFile, ReserveRefusesFifteenMegabytesAndMore)
{
    TMemoryFile file;
    ASSERT_TRUE(file.Reserve(100));
    // The refused request leaves no block at all: the earlier 100 bytes are gone, the size is 0
    // and the data is null.
    EXPECT_FALSE(file.Reserve(0xF00000));
    EXPECT_EQ(0, file.GetSize());
    ScopedLogCapture log;
    EXPECT_EQ(nullptr, file.GetData());

    EXPECT_TRUE(file.Reserve(0xEFFFFF));
    EXPECT_EQ(0xEFFFFF, file.GetSize());
    EXPECT_NE(nullptr, file.GetData());

    TMemoryFile fresh;
    EXPECT_FALSE(fresh.Reserve(-1));
    EXPECT_EQ(0, fresh.GetSize());
}

TEST(TMemoryFile, ReserveKeepsALargerBlock)
{
    TMemoryFile file;
    ASSERT_TRUE(file.Reserve(200));
    const uint8_t* block = file.GetData();
    EXPECT_TRUE(file.Reserve(100));
    EXPECT_EQ(200, file.GetSize());
    EXPECT_EQ(block, file.GetData());
}

TEST(TMemoryFile, DataOfAnEmptyMemoryFileIsLoggedAndNull)
{
    ScopedLogCapture log;
    TMemoryFile file;
    EXPECT_EQ(nullptr, file.GetData());
    EXPECT_TRUE(log.Contains("Accessing buffer of memory file but buffer does not exist", wxLOG_Error));
    file.Reserve(0);
    file.Free();
    EXPECT_EQ(0, file.GetSize());
}
