#include "codecs.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace tandrel::levels {
namespace {

// On a little-endian machine the word 0x80112233 lies in memory as 33 22 11 80, that is blue,
// green, red, alpha. This lets the codecs work on the pixel vector directly, without swapping
// bytes.
static_assert(std::endian::native == std::endian::little, "pixel words are handed to the codecs as BGRA bytes");

// The length is tested first because memcmp reads all 8 bytes of the signature.
bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
// The casts matter: where char is signed, the byte 0xFF reads as -1 and would never equal 0xFF.
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8 &&
           static_cast<uint8_t>(b[2]) == 0xFF;
}

// Words the refusal of a size that PictureSizeAllowed has already turned down. A side that is too
// long is named before the pixel count.
std::string TooLarge(uint32_t w, uint32_t h) {
    std::string what = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than ";
    if (w > static_cast<uint32_t>(kMaxPictureSide) || h > static_cast<uint32_t>(kMaxPictureSide))
        return what + std::to_string(kMaxPictureSide) + " pixels a side";
    return what + std::to_string(kMaxPicturePixels) + " pixels in all";
}

// libjpeg reports faults through error_exit, which must not return: it jumps back to the call.
struct JpegError {
    // Must stay the first member: JpegErrorExit gets a pointer to it and casts that back to the
    // whole JpegError.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->Message);
    // Lands in the setjmp of DecodeJpegInto or EncodeJpegInto, whose frame is still active because
    // libjpeg was called from there. The message is formatted before the jump, while the details
    // of the error are at hand.
    std::longjmp(e->Jump, 1);
}
// Warnings are counted, not printed: a truncated or damaged file only warns, and the decoder
// refuses it afterwards by the count.
void JpegSilence(j_common_ptr info, int level) {
    // libjpeg passes a negative level for warnings about damaged data, and zero or more for trace
    // messages, which are dropped.
    if (level < 0) ++info->err->num_warnings;
}

// Plain C state only between setjmp and longjmp: no destructor is ever skipped.
bool DecodeJpegInto(const unsigned char* data, unsigned long size, bool headerOnly, uint32_t* width, uint32_t* height,
                    std::vector<uint32_t>* pixels, char* message) {
    // Cleared first, so that if creating the decompressor fails, jpeg_destroy_decompress finds
    // nothing to release.
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.emit_message = JpegSilence;
    // Has to be in place before the first libjpeg call that can fail. Any later error comes back
    // here with a nonzero value, and its text is copied to the caller's buffer, which must hold
    // JMSG_LENGTH_MAX characters.
    if (setjmp(error.Jump) != 0) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.Message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    *width = info.image_width;
    *height = info.image_height;
    // A size over the limits ends here with true as well, and no pixels are written. The caller
    // has the width and height by then and must refuse them itself.
    if (headerOnly || !PictureSizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    // Set after jpeg_read_header, which puts its own default there. This format fills the fourth
    // byte with 255, so the pixels come out opaque.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    // The row addresses below assume exactly this width and four bytes per pixel; any other layout
    // would write outside the rows.
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        info.output_components != 4) {
        std::snprintf(message, JMSG_LENGTH_MAX, "unexpected JPEG output layout");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The caller sized the buffer from the header it was shown by a first, header-only pass.
    if (pixels->size() != static_cast<size_t>(info.output_width) * info.output_height) {
        std::snprintf(message, JMSG_LENGTH_MAX, "JPEG header changed between passes");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg advances output_scanline itself. At a width of 100, row 3 starts at word 300 of the
    // buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(pixels->data() + static_cast<size_t>(info.output_scanline) * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // Counted after jpeg_finish_decompress, so that warnings raised at the end of the data are
    // included.
    const bool damaged = error.Manager.num_warnings > 0;
    jpeg_destroy_decompress(&info);
    if (damaged) {
        std::snprintf(message, JMSG_LENGTH_MAX, "truncated or damaged JPEG data");
        return false;
    }
    return true;
}

// Runs the decoder twice: first for the header only, to learn the size and refuse it if needed,
// then into a buffer of that size. The vector is allocated out here, so a longjmp inside
// DecodeJpegInto cannot skip its destructor.
Result<Raster> DecodeJpeg(std::string_view bytes) {
    uint32_t w = 0, h = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    if (!DecodeJpegInto(data, size, true, &w, &h, nullptr, message))
        return Failure{std::string("unreadable JPEG: ") + message};
    if (w == 0 || h == 0) return Failure{"JPEG without pixels"};
    if (!PictureSizeAllowed(w, h)) return Failure{TooLarge(w, h)};
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    if (!DecodeJpegInto(data, size, false, &w, &h, &pixels, message))
        return Failure{std::string("unreadable JPEG: ") + message};
    Raster picture;
    picture.Width = static_cast<int>(w);
    picture.Height = static_cast<int>(h);
    picture.Px = std::move(pixels);
    return picture;
}

// Uses libpng's simplified interface in two steps. The first reads the header, which allows a size
// to be refused before memory is taken for it, and the second decodes.
Result<Raster> DecodePng(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        Failure failure{std::string("unreadable PNG: ") + image.message};
        png_image_free(&image);
        return failure;
    }
    if (!PictureSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return Failure{TooLarge(image.width, image.height)};
    }
    // Asks libpng to convert whatever the file stores, such as palette or grey, to four bytes in
    // the order of the pixel words.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    // A row stride of 0 means rows without gaps, as the vector has them. After a success libpng
    // has already released its state, so only the early exits call png_image_free.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        Failure failure{std::string("unreadable PNG: ") + image.message};
        png_image_free(&image);
        return failure;
    }
    Raster picture;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Px = std::move(pixels);
    return picture;
}

Failure NotAPicture(std::string_view bytes) {
    return Failure{bytes.empty() ? "empty file" : "not a PNG or JPEG picture"};
}

// Buffer starts as null, so libjpeg allocates the memory itself with malloc. EncodeJpeg copies the
// bytes out and releases it with std::free.
struct JpegDestination {
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
};

bool EncodeJpegInto(const Raster* picture, int quality, JpegDestination* out) {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.emit_message = JpegSilence;
    if (setjmp(error.Jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out->Buffer, &out->Size);
    info.image_width = static_cast<JDIMENSION>(picture->Width);
    info.image_height = static_cast<JDIMENSION>(picture->Height);
    // Four bytes are read per pixel, but the last is ignored: JPEG has no alpha, so transparency
    // is lost.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // The order counts: the defaults depend on the colour space set above and include a quality,
    // so the wanted quality has to come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as non-const; it only reads them.
        auto* row =
            reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(picture->Px.data()) +
                                       static_cast<size_t>(info.next_scanline) * static_cast<size_t>(picture->Width));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out the rest of the data; Buffer and Size are final only after this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

Result<Raster> DecodePicture(std::string_view bytes) {
    if (IsPng(bytes)) return DecodePng(bytes);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes);
    return NotAPicture(bytes);
}

// Gives the size from the header without decoding pixels and without testing any limit, which is
// left to the caller.
Result<std::pair<int, int>> PictureSizeOf(std::string_view bytes) {
    if (IsPng(bytes)) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
            Failure failure{std::string("unreadable PNG: ") + image.message};
            png_image_free(&image);
            return failure;
        }
        // Releases libpng's reading state but leaves the width and height in the struct, so they
        // can still be used below.
        png_image_free(&image);
        return std::pair{static_cast<int>(image.width), static_cast<int>(image.height)};
    }
    if (IsJpeg(bytes)) {
        uint32_t w = 0, h = 0;
        char message[JMSG_LENGTH_MAX] = {};
        if (!DecodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<unsigned long>(bytes.size()), true, &w, &h, nullptr, message)) {
            return Failure{std::string("unreadable JPEG: ") + message};
        }
        return std::pair{static_cast<int>(w), static_cast<int>(h)};
    }
    return NotAPicture(bytes);
}

// Returns an empty string when encoding fails, so callers must test for that.
std::string EncodeJpeg(const Raster& picture, int quality) {
    JpegDestination dest;
    const bool ok = EncodeJpegInto(&picture, quality, &dest);
    std::string out;
    if (ok && dest.Buffer != nullptr) out.assign(reinterpret_cast<const char*>(dest.Buffer), dest.Size);
    std::free(dest.Buffer);
    return out;
}

std::string EncodePng(const Raster& picture, bool fast) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_BGRA;
    image.flags = fast ? PNG_IMAGE_FLAG_FAST : 0;
    // One pass into a buffer of the largest size a PNG of this image can have: asking libpng
    // for the size first would compress the whole picture twice.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string out(size, '\0');
    if (png_image_write_to_memory(&image, out.data(), &size, 0, picture.Px.data(), 0, nullptr) == 0) return {};
    out.resize(size);
    return out;
}

Result<std::string> ReadWholeFile(const std::filesystem::path& file, uintmax_t limit) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Failure{std::filesystem::exists(file, ec) ? "not a regular file" : "no such file"};
    // The size is compared with the limit before any memory is taken. A file of exactly `limit`
    // bytes is still read, and an empty file gives an empty string.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Failure{"cannot read its size: " + ec.message()};
    if (size > limit) return Failure{"file of " + std::to_string(size) + " bytes is too large"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure{"cannot open it"};
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // Catches a file that became shorter after its size was taken, as well as a read error.
    if (static_cast<uintmax_t>(in.gcount()) != size) return Failure{"read failed"};
    return data;
}

Result<void> WriteFilesAtomically(const std::vector<OutputFile>& files) {
    std::vector<std::filesystem::path> temporaries;
    auto removeTemporaries = [&] {
        std::error_code ignored;
        for (const auto& t : temporaries) std::filesystem::remove(t, ignored);
    };
    for (const OutputFile& f : files) {
        std::error_code ec;
        // A bare file name lies in the current folder, which is there: nothing to create.
        if (f.Path.has_parent_path()) std::filesystem::create_directories(f.Path.parent_path(), ec);
        if (ec) {
            removeTemporaries();
            return Failure{f.Path.parent_path().string() + ": cannot create the folder: " + ec.message()};
        }
        std::filesystem::path temp = f.Path;
        temp += ".part";
        temporaries.push_back(temp);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(f.Bytes.data(), static_cast<std::streamsize>(f.Bytes.size()));
        out.close();
        if (!out) {
            removeTemporaries();
            return Failure{f.Path.string() + ": cannot write it"};
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(temporaries[i], files[i].Path, ec);
        if (ec) {
            // The files renamed so far are whole; the rest never appear.
            std::error_code ignored;
            for (size_t j = i; j < files.size(); ++j) std::filesystem::remove(temporaries[j], ignored);
            return Failure{files[i].Path.string() + ": cannot rename it into place: " + ec.message()};
        }
    }
    return {};
}

}  // namespace tandrel::levels
