// Local calendar date and time, to the second, with calendar-day arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tandrel {

struct LocalDateTime {
    int Year = 2000;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    // Days since 1970-01-01 of the date part (proleptic Gregorian calendar).
    [[nodiscard]] int64_t DaysSinceEpoch() const;
    [[nodiscard]] int64_t SecondsSinceEpoch() const;
    static LocalDateTime FromSecondsSinceEpoch(int64_t seconds);

    [[nodiscard]] LocalDateTime AddDays(int days) const;
    [[nodiscard]] LocalDateTime AddSeconds(int64_t seconds) const;
    // "YYYY-MM-DDTHH:MM:SS"
    [[nodiscard]] std::string Format() const;
    static std::optional<LocalDateTime> Parse(std::string_view text);

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace tandrel
