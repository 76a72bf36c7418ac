#include "hosts/web/web_local_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

// NOLINTBEGIN: the JavaScript below is not C++
// clang-format off
// 1 and the value, 0 when there is none, -1 and the reason when it cannot be read.
EM_JS(int, tandrel_js_storage_get, (const char* key, char** out), {
    let value = null;
    let status = 1;
    try {
        value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
    } catch (e) {
        value = String(e);
        status = -1;
    }
    const size = lengthBytesUTF8(value) + 1;
    const buffer = _malloc(size);
    stringToUTF8(value, buffer, size);
    HEAP32[out >> 2] = buffer;
    return status;
});

// 1 when written; else 0 and the reason (the quota full, storage switched off).
EM_JS(int, tandrel_js_storage_set, (const char* key, const char* value, char** reason), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        const text = String(e);
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        HEAP32[reason >> 2] = buffer;
        return 0;
    }
});

EM_JS(void, tandrel_js_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on
// NOLINTEND

namespace tandrel {

namespace {

// A string the page made with _malloc, taken over and freed.
std::string TakePageString(char* text) {
    if (text == nullptr) return {};
    std::string out(text);
    std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): the page's _malloc made it
    return out;
}

}  // namespace

Result<std::optional<std::string>> WebLocalStorage::Get(const std::string& key) {
    char* value = nullptr;
    const int status = tandrel_js_storage_get(key.c_str(), &value);
    if (status == 0) return std::optional<std::string>{};
    std::string text = TakePageString(value);
    if (status < 0) return Failure{std::move(text)};
    return std::optional<std::string>{std::move(text)};
}

Result<void> WebLocalStorage::Set(const std::string& key, const std::string& value) {
    char* reason = nullptr;
    if (tandrel_js_storage_set(key.c_str(), value.c_str(), &reason) == 1) return {};
    return Failure{TakePageString(reason)};
}

Result<void> WebLocalStorage::Remove(const std::string& key) {
    tandrel_js_storage_remove(key.c_str());
    return {};
}

}  // namespace tandrel
