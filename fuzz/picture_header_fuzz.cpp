// The PNG and JPEG header reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto picture = tandrel::ReadPictureSize(bytes);
    if (picture && (picture->Width <= 0 || picture->Height <= 0 || picture->Width > 16384 || picture->Height > 16384)) {
        __builtin_trap();  // a size the store would hand to the renderer
    }
    return 0;
}
