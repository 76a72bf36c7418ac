// Reading and writing the content tool's files: PNG and JPEG pictures (libpng, libjpeg),
// whole files with a size limit, and a set of files that appears all at once or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster.h"

namespace tandrel::levels {

// Nothing larger is decoded: a picture header that claims more is refused before any pixel
// memory is taken, so a hostile file cannot make the tool allocate gigabytes.
inline constexpr int kMaxPictureSide = 8192;

struct Decoded {
    Raster Picture;     // empty on error
    std::string Error;  // what is wrong, without the file name
};

// A PNG or JPEG picture, recognised by its first bytes, as straight RGBA.
Decoded DecodePicture(std::string_view bytes);
// Only the size from the header, without decoding; nullopt and an error when unreadable.
std::optional<std::pair<int, int>> PictureSizeOf(std::string_view bytes, std::string& error);

std::string EncodeJpeg(const Raster& picture, int quality);
// `fast` trades a little size for a lot of speed; the mostly transparent layers barely grow.
std::string EncodePng(const Raster& picture, bool fast);

// A whole file, or nullopt with an error when it cannot be read or is larger than `limit`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error,
                                         uintmax_t limit = 256u * 1024 * 1024);

struct OutputFile {
    std::filesystem::path Path;
    std::string Bytes;
};
// Writes every file under a temporary name beside its final one and renames them only when all
// were written; on any failure the temporaries are removed and nothing changes. Returns an
// error or an empty string.
std::string WriteFilesAtomically(const std::vector<OutputFile>& files);

}  // namespace tandrel::levels
