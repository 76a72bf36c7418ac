// tandrel-sim scripts on arbitrary bytes, on the game and its painted content: the runner must
// refuse what it cannot run with a line naming it, and the game must never throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (tandrel::fuzzing::TooLong(script)) return -1;  // not kept in the corpus
    tandrel::fuzzing::RunGame(script);
    return 0;
}
