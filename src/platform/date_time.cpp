/*
 * Converts calendar fields to a count of days or seconds from 1970-01-01 and back, and writes and
 * reads the fixed 19-character text form. Arithmetic goes through the count: it is added to and
 * converted back, so month and year ends need no case of their own. No time zone or daylight
 * saving enters, and a day is 86400 seconds. Parse is the one place that checks ranges; the other
 * methods take the fields as they stand.
 */
#include "platform/date_time.h"

#include <cstdio>

namespace tandrel {
namespace {

// Howard Hinnant's days-from-civil algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day last; January and February
    // therefore belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 2 / 5 = 0, 1 April gives 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

}  // namespace

int64_t LocalDateTime::DaysSinceEpoch() const {
    return DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day));
}

int64_t LocalDateTime::SecondsSinceEpoch() const {
    return DaysSinceEpoch() * 86400 + int64_t{Hour} * 3600 + int64_t{Minute} * 60 + Second;
}

LocalDateTime LocalDateTime::FromSecondsSinceEpoch(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so a moment before 1970 leaves a negative rest: -1 becomes
    // day -1 and second 86399, 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime t;
    CivilFromDays(days, t.Year, t.Month, t.Day);
    t.Hour = static_cast<int>(rest / 3600);
    t.Minute = static_cast<int>(rest % 3600 / 60);
    t.Second = static_cast<int>(rest % 60);
    return t;
}

LocalDateTime LocalDateTime::AddDays(int days) const {
    LocalDateTime t = *this;
    CivilFromDays(DaysSinceEpoch() + days, t.Year, t.Month, t.Day);
    return t;
}

LocalDateTime LocalDateTime::AddSeconds(int64_t seconds) const {
    return FromSecondsSinceEpoch(SecondsSinceEpoch() + seconds);
}

std::string LocalDateTime::Format() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // The length is tested first, which keeps the fixed positions below inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    auto number = [&](size_t at, size_t len, int& out) {
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    LocalDateTime t;
    if (!number(0, 4, t.Year) || !number(5, 2, t.Month) || !number(8, 2, t.Day) || !number(11, 2, t.Hour) ||
        !number(14, 2, t.Minute) || !number(17, 2, t.Second)) {
        return std::nullopt;
    }
    // The month must be checked before DaysInMonth, which uses it as an array index. 2024-02-29
    // passes, 2023-02-29 does not.
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) || t.Hour > 23 ||
        t.Minute > 59 || t.Second > 59) {
        return std::nullopt;
    }
    return t;
}

}  // namespace tandrel
