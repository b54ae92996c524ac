#pragma once
// A moment of the local clock by its calendar fields, for fixed game clocks. Days
// past the end of the month roll over (1 January + 100 days is day 100 of the year).

#include <ctime>

namespace stage::testing {

inline std::time_t localTime(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace stage::testing
