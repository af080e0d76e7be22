#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Mirelworks::Calmline::Utility {

/// The text of a date and time as the daily calendar stores it. Written in one fixed form,
/// the local time with its offset from UTC ("2026-03-06T20:49:37+01:00"), which reads back as
/// exactly the same instant in any time zone. Read tolerantly: that form, or the general
/// date-and-time text that earlier builds wrote in the phone's culture ("3/6/2026 8:49:37 PM",
/// "06.03.2026 20:49:37", "2026/03/06 20:49:37", "06/03/2026 20:49:37"), taken as local time.
class DateTimeText {
public:
    static std::string Write(std::chrono::sys_seconds instant);

    /// None when the text is no date. `dayFirst`: a slashed date in 24-hour time whose first
    /// two numbers could both be a month reads day first (the culture wrote it so); with AM or
    /// PM, or when only one order makes a date, the order is clear anyway.
    static std::optional<std::chrono::sys_seconds> Read(std::string_view text,
                                                        bool dayFirst = false);

    /// The instant of a wall-clock time in the device's time zone.
    static std::optional<std::chrono::sys_seconds> FromLocal(std::chrono::year_month_day date,
                                                             std::chrono::seconds timeOfDay);
};

}  // namespace Mirelworks::Calmline::Utility
