// The object-tree loader on arbitrary bytes, with the engine's widget types registered. What
// loads is also instantiated and run for a few frames, so that the values a file may carry
// meet the code that uses them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "null_host.h"

namespace {

struct Fixture {
    tandrel::fuzzing::NullHost Host;
    std::unique_ptr<tandrel::Engine> E;
    Fixture() {
        tandrel::Platform platform;
        platform.Host = &Host;
        // No content folder: references to templates, pictures and clips find nothing.
        E = std::make_unique<tandrel::Engine>(platform, "/nonexistent/tandrel-fuzz-content");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fixture = new Fixture();  // one engine for the whole run, as in the game
    tandrel::Engine& engine = *fixture->E;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = tandrel::LoadTree(engine, "Fuzz", "fuzz.json", text);
    if (!result) {
        if (result.error().empty()) __builtin_trap();  // a rejected file must say why
        return 0;
    }
    tandrel::Object* made = engine.Instantiate(**result, nullptr);
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    if (made != nullptr) engine.Destroy(*made);
    engine.RunFrame();
    return 0;
}
