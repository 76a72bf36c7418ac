// The one way the project reports an error: a function that can fail returns a Result<T>,
// either its value or a Failure with a message for a person ("file: $.path: what is wrong").
// The shape is std::expected's, so the code reads the same once C++23 is everywhere
// (the browser build's library does not have it yet):
//
//     Result<Config> Load(...);
//     if (auto config = Load(...)) Use(*config); else LogError(config.error());
//     return Failure{"the picture is 0x0"};
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tandrel {

// Why something failed, for a person to read.
struct Failure {
    std::string Message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit, as std::expected
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

    [[nodiscard]] bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    template <class U>
    [[nodiscard]] T value_or(U&& fallback) const& {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    // The message; only when there is no value.
    [[nodiscard]] const std::string& error() const { return std::get<1>(state_).Message; }

private:
    std::variant<T, Failure> state_;
};

// Success or a failure, with no value.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}  // NOLINT

    [[nodiscard]] bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] const std::string& error() const { return failure_.Message; }

private:
    Failure failure_;
    bool failed_ = false;
};

}  // namespace tandrel
