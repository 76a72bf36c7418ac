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
    // The background is 0, fully transparent black, so the picture mixes transparent, opaque and
    // half-transparent pixels.
    Raster r = Flat(40, 30, 0);
    FillRect(r, 5, 5, 20, 20, 0xFF10A0F0u);
    // With alpha 0x80 and full red, this pixel would change if colour were multiplied by alpha on
    // the way.
    r.At(30, 20) = 0x80FF0000u;
    // Both encoder settings must be lossless; they may differ in the bytes they produce but not in
    // the pixels.
    for (bool fast : {false, true}) {
        const Result<Raster> d = DecodePicture(EncodePng(r, fast));
        ASSERT_TRUE(d) << d.error();
        EXPECT_EQ(d->Px, r.Px);
    }
}

TEST(Codecs, JpegComesBackCloseAndOpaque) {
    Raster r = Flat(64, 48, 0xFF808080u);
    FillRect(r, 10, 10, 40, 40, 0xFF2060C0u);
    const Result<Raster> d = DecodePicture(EncodeJpeg(r, 90));
    ASSERT_TRUE(d) << d.error();
    ASSERT_EQ(d->Width, 64);
    const uint32_t p = d->At(25, 25);
    EXPECT_EQ(Alpha(p), 255u);
    // JPEG is lossy, so blue may come back anywhere from 184 to 200 around 192. The sample at 25,
    // 25 is the middle of the painted square, away from edges where colours blend.
    EXPECT_NEAR(static_cast<int>(Blue(p)), 0xC0, 8);
}

TEST(Codecs, PictureSizeComesFromTheHeaderAlone) {
    const struct {
        std::string Bytes;
        std::pair<int, int> Size;
    } pictures[] = {
        {testing::PngClaiming(30000, 20000), {30000, 20000}},
        {EncodeJpeg(Flat(128, 96, 0xFF000000u), 85), {128, 96}},
    };
    for (const auto& p : pictures) {
        const Result<std::pair<int, int>> size = PictureSizeOf(p.Bytes);
        ASSERT_TRUE(size) << size.error();
        EXPECT_EQ(*size, p.Size);
    }
}

TEST(Codecs, WhatIsNotAPictureSaysSo) {
    // Error is only the beginning of the expected message, as the decoder's own detail may follow
    // the colon. The last two entries start with the proper PNG and JPEG signatures, so they are
    // recognised by format and fail later, in reading. PictureSizeOf and DecodePicture must both
    // refuse each entry with the same beginning.
    const struct {
        std::string Bytes;
        std::string Error;
    } cases[] = {
        {"GIF89a....", "not a PNG or JPEG picture"},
        {"", "empty file"},
        {"\x89PNG\r\n\x1a\n-truncated", "unreadable PNG: "},
        {"\xFF\xD8\xFF\xE0-truncated", "unreadable JPEG: "},
    };
    for (const auto& c : cases) {
        const Result<std::pair<int, int>> size = PictureSizeOf(c.Bytes);
        ASSERT_FALSE(size) << c.Error;
        EXPECT_TRUE(size.error().starts_with(c.Error)) << size.error();
        const Result<Raster> picture = DecodePicture(c.Bytes);
        ASSERT_FALSE(picture) << c.Error;
        EXPECT_TRUE(picture.error().starts_with(c.Error)) << picture.error();
    }
}

TEST(ReadWholeFile, GivesTheBytesOrSaysWhyNot) {
    tandrel::testing::TempDir dir;
    testing::WriteFile(dir.Path() / "ten.bin", "0123456789");
    // The limit is inclusive: a file of 10 bytes passes with a limit of 10.
    const Result<std::string> whole = ReadWholeFile(dir.Path() / "ten.bin", 10);
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(*whole, "0123456789");
    const struct {
        std::filesystem::path File;
        std::string Error;
    } refused[] = {
        {dir.Path() / "missing.bin", "no such file"},
        {dir.Path(), "not a regular file"},
        {dir.Path() / "ten.bin", "file of 10 bytes is too large"},
    };
    for (const auto& r : refused) {
        // With the limit one byte lower, the same ten-byte file is refused.
        const Result<std::string> read = ReadWholeFile(r.File, 9);
        ASSERT_FALSE(read) << r.File;
        EXPECT_EQ(read.error(), r.Error);
    }
}

TEST(AtomicWrite, AFailureLeavesNoneOfTheFilesAndNoTemporaries) {
    tandrel::testing::TempDir dir;
    testing::WriteFile(dir.Path() / "blocker", "a file where a folder is wanted");
    // The first file could be written on its own. The second cannot, because its parent "blocker"
    // is a regular file, so the first must not remain either.
    const Result<void> failed = WriteFilesAtomically(
        {{dir.Path() / "ok" / "first.txt", "first"}, {dir.Path() / "blocker" / "second.txt", "second"}});
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("blocker"), std::string::npos) << failed.error();
    EXPECT_EQ(testing::ListFiles(dir.Path()), std::vector<std::string>{"blocker"});

    // The same path now succeeds, so the failed attempt left nothing in the way of a retry.
    const Result<void> written = WriteFilesAtomically({{dir.Path() / "ok" / "first.txt", "first"}});
    EXPECT_TRUE(written) << written.error();
    EXPECT_EQ(testing::ReadFile(dir.Path() / "ok" / "first.txt"), "first");
}

}  // namespace
}  // namespace tandrel::levels
