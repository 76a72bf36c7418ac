// Reading and writing the content tool's files: PNG and JPEG pictures (libpng, libjpeg),
// whole files with a size limit, and a set of files that appears all at once or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources.h"
#include "platform/result.h"
#include "raster.h"

namespace tandrel::levels {

// Nothing larger than the game takes (kMaxPictureSide, kMaxPicturePixels of
// engine/resources.h) is decoded: a picture header that claims more is refused before any pixel
// memory is taken, so a hostile file cannot make the tool allocate gigabytes.

// A PNG or JPEG picture, recognised by its first bytes, as straight RGBA; or what is wrong with
// it (without the file name).
Result<Raster> DecodePicture(std::string_view bytes);
// Only the size (width, height) from the header, without decoding.
Result<std::pair<int, int>> PictureSizeOf(std::string_view bytes);

std::string EncodeJpeg(const Raster& picture, int quality);
// `fast` trades a little size for a lot of speed; the mostly transparent layers barely grow.
std::string EncodePng(const Raster& picture, bool fast);

inline constexpr uintmax_t kMiB = uintmax_t{1024} * 1024;

// A whole file, or why it cannot be read (without the file name): missing, unreadable, or
// larger than `limit`.
Result<std::string> ReadWholeFile(const std::filesystem::path& file, uintmax_t limit = 256 * kMiB);

struct OutputFile {
    std::filesystem::path Path;
    std::string Bytes;
};
// Writes every file under a temporary name beside its final one and renames them only when all
// were written; on any failure the temporaries are removed and nothing changes (the failure
// names the file). Missing folders are made; a bare file name is written in the current folder.
Result<void> WriteFilesAtomically(const std::vector<OutputFile>& files);

}  // namespace tandrel::levels
