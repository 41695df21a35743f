// Without ZBar's module the reader says so, in words and by throwing, instead
// of reporting pictures as holding no symbol. ZBar is loaded once per process,
// so this file runs in a program of its own with KAVREL_ZBAR_MODULE pointing
// at a file that is not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "reader/ZBarReader.h"

namespace {

constexpr const char* MissingModule = "/nonexistent/kavrel-zbar.so";

class ZBarReaderWithoutModule : public testing::Test {
protected:
    // Before the first use, which is when the module is looked for.
    void SetUp() override { ::setenv("KAVREL_ZBAR_MODULE", MissingModule, 1); }
};

TEST_F(ZBarReaderWithoutModule, SaysWhyAndThrowsInsteadOfFindingNothing) {
    std::string Reason;
    EXPECT_FALSE(kavrel::reader::Available(Reason));
    EXPECT_EQ(Reason, std::string("ZBar could not be loaded: ") + MissingModule +
                          ": cannot open shared object file: No such file or directory");
    try {
        kavrel::reader::DecodeQR(30, 30, std::vector<uint8_t>(900, 255));
        ADD_FAILURE() << "DecodeQR read a picture without ZBar";
    } catch (const kavrel::reader::TReaderUnavailable& Error) {
        EXPECT_EQ(Error.what(), Reason);
    }
    EXPECT_THROW(kavrel::reader::DecodeQRRgb(30, 30, std::vector<uint32_t>(900, 0xFFFFFF)),
                 kavrel::reader::TReaderUnavailable);
    // The answer stays the same: the module is looked for once.
    EXPECT_FALSE(kavrel::reader::Available(Reason));
}

// A picture of the wrong shape holds nothing, whether ZBar is there or not.
TEST_F(ZBarReaderWithoutModule, WrongShapeStillGivesNothing) {
    EXPECT_TRUE(kavrel::reader::DecodeQR(0, 0, {}).empty());
    EXPECT_TRUE(kavrel::reader::DecodeQRRgb(10, 10, std::vector<uint32_t>(99, 0)).empty());
}

}  // namespace
