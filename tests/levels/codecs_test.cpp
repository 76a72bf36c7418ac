// Pictures in and out, and files that appear whole or not at all.
#include <gtest/gtest.h>

#include "codecs.h"
#include "levels_test_support.h"
#include "support/engine_fixture.h"

namespace tandrel::levels {
namespace {

using testing::FillRect;
using testing::Flat;

TEST(Codecs, PngKeepsEveryPixelAndItsTransparency) {
    Raster r = Flat(40, 30, 0);
    FillRect(r, 5, 5, 20, 20, 0xFF10A0F0u);
    r.At(30, 20) = 0x80FF0000u;
    for (bool fast : {false, true}) {
        const Decoded d = DecodePicture(EncodePng(r, fast));
        ASSERT_TRUE(d.Error.empty()) << d.Error;
        EXPECT_EQ(d.Picture.Px, r.Px);
    }
}

TEST(Codecs, JpegComesBackCloseAndOpaque) {
    Raster r = Flat(64, 48, 0xFF808080u);
    FillRect(r, 10, 10, 40, 40, 0xFF2060C0u);
    const Decoded d = DecodePicture(EncodeJpeg(r, 90));
    ASSERT_TRUE(d.Error.empty()) << d.Error;
    ASSERT_EQ(d.Picture.Width, 64);
    const uint32_t p = d.Picture.At(25, 25);
    EXPECT_EQ(Alpha(p), 255u);
    EXPECT_NEAR(static_cast<int>(Blue(p)), 0xC0, 8);
}

TEST(Codecs, PictureSizeComesFromTheHeaderAlone) {
    std::string error;
    EXPECT_EQ(PictureSizeOf(testing::PngClaiming(30000, 20000), error), (std::pair{30000, 20000}));
    EXPECT_EQ(PictureSizeOf(EncodeJpeg(Flat(128, 96, 0xFF000000u), 85), error), (std::pair{128, 96}));
    EXPECT_FALSE(PictureSizeOf("GIF89a....", error));
    EXPECT_EQ(error, "not a PNG or JPEG picture");
}

TEST(AtomicWrite, AFailureLeavesNoneOfTheFilesAndNoTemporaries) {
    tandrel::testing::TempDir dir;
    testing::WriteFile(dir.Path() / "blocker", "a file where a folder is wanted");
    const std::string error = WriteFilesAtomically(
        {{dir.Path() / "ok" / "first.txt", "first"}, {dir.Path() / "blocker" / "second.txt", "second"}});
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
    EXPECT_EQ(testing::ListFiles(dir.Path()), std::vector<std::string>{"blocker"});

    EXPECT_EQ(WriteFilesAtomically({{dir.Path() / "ok" / "first.txt", "first"}}), "");
    EXPECT_EQ(testing::ReadFile(dir.Path() / "ok" / "first.txt"), "first");
}

}  // namespace
}  // namespace tandrel::levels
