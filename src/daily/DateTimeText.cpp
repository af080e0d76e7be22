/*
 * Converts between instants and their stored text. Write formats the device's local time with its
 * UTC offset, or UTC when that form cannot hold the value. Read trims the text and tries ParseIso
 * first; failing that, it splits the text into date, time and AM/PM words, parses them with
 * ParseDate and ParseTime and turns the wall-clock result into an instant through FromLocal. The
 * parsers share Numbers, which admits digits and one separator, so Value can convert without
 * checks of its own. Bad input comes back as an empty optional.
 */
#include "daily/DateTimeText.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

namespace Mirelworks::Calmline::Utility {
namespace {

using namespace std::chrono;

// Splits "12/31/2026" into its numbers and their separator; false for anything else.
bool Numbers(std::string_view text, char separator, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        // An empty part covers empty text as well as leading, doubled and trailing separators
        // ("3//2026", "3/6/"). The limit of four digits keeps Value at 9999 or less, so its sum
        // cannot overflow.
        if (part.empty() || part.size() > 4) {
            return false;
        }
        for (char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        out.push_back(part);
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

// Expects digits that Numbers has already checked; it tests neither characters nor length.
int Value(std::string_view digits) {
    int v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<year_month_day> MakeDate(int y, int m, int d) {
    // The ranges are checked before the casts to unsigned below, where a negative number would
    // turn into a large one. `ok()` then rejects days the month lacks, such as 30 February.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) {
        return std::nullopt;
    }
    year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    return date.ok() ? std::optional(date) : std::nullopt;
}

// "8:49:37", "08:49", with an optional designator applied by the caller.
std::optional<seconds> ParseTime(std::string_view text) {
    std::vector<std::string_view> parts;
    if (!Numbers(text, ':', parts) || parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        // The hour may have one or two digits, minutes and seconds need exactly two: "8:49"
        // passes, "8:9" does not.
        if (parts[i].size() > 2 || (i > 0 && parts[i].size() != 2)) {
            return std::nullopt;
        }
    }
    int h = Value(parts[0]), m = Value(parts[1]), s = parts.size() == 3 ? Value(parts[2]) : 0;
    if (h > 23 || m > 59 || s > 59) {
        return std::nullopt;
    }
    return hours{h} + minutes{m} + seconds{s};
}

// The separator and the place of the four-digit year choose the layout. Numbers clears `n` on each
// call, so a failed attempt leaves nothing behind for the next one.
std::optional<year_month_day> ParseDate(std::string_view text, bool dayFirst, bool twelveHour) {
    std::vector<std::string_view> n;
    if (Numbers(text, '.', n) && n.size() == 3 && n[2].size() == 4) {
        return MakeDate(Value(n[2]), Value(n[1]), Value(n[0]));  // 06.03.2026
    }
    if (Numbers(text, '-', n) && n.size() == 3 && n[0].size() == 4) {
        return MakeDate(Value(n[0]), Value(n[1]), Value(n[2]));  // 2026-03-06
    }
    if (!Numbers(text, '/', n) || n.size() != 3) {
        return std::nullopt;
    }
    if (n[0].size() == 4) {
        return MakeDate(Value(n[0]), Value(n[1]), Value(n[2]));  // 2026/03/06
    }
    if (n[2].size() != 4) {
        return std::nullopt;
    }
    const int a = Value(n[0]), b = Value(n[1]), y = Value(n[2]);
    // A 12-hour clock is the month-first culture's; otherwise the culture decides, unless only
    // one reading is a date.
    const bool first = twelveHour ? false : dayFirst;
    // The preferred order is tried first and the other one only if that is no date. With day
    // first, "03/06/2026" is 3 June; "3/25/2026" would need a month 25, so it falls through to 25
    // March.
    if (auto date = first ? MakeDate(y, b, a) : MakeDate(y, a, b)) {
        return date;
    }
    return first ? MakeDate(y, a, b) : MakeDate(y, b, a);
}

std::optional<sys_seconds> ParseIso(std::string_view text) {
    // 2026-03-06T20:49:37, then Z, +01:00 or nothing (local time)
    if (text.size() < 19 || (text[10] != 'T' && text[10] != 't')) {
        return std::nullopt;
    }
    std::vector<std::string_view> n;
    if (!Numbers(text.substr(0, 10), '-', n) || n.size() != 3 || n[0].size() != 4 ||
        n[1].size() != 2 || n[2].size() != 2) {
        return std::nullopt;
    }
    auto date = MakeDate(Value(n[0]), Value(n[1]), Value(n[2]));
    // The length check above makes this slice a full eight characters, which ParseTime accepts
    // only as hh:mm:ss, so the hour needs its leading zero here.
    auto time = ParseTime(text.substr(11, 8));
    if (!date || !time) {
        return std::nullopt;
    }
    std::string_view zone = text.substr(19);
    if (zone.empty()) {
        return DateTimeText::FromLocal(*date, *time);
    }
    // The wall time is first taken as if it were UTC and then corrected by the offset. A zone
    // ahead of UTC is subtracted: 20:49:37+01:00 becomes 19:49:37 UTC.
    const sys_seconds utcWall = sys_seconds{sys_days{*date}} + *time;
    if (zone == "Z" || zone == "z") {
        return utcWall;
    }
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') {
        return std::nullopt;
    }
    std::vector<std::string_view> hm;
    if (!Numbers(zone.substr(1), ':', hm) || hm.size() != 2 || hm[0].size() != 2 ||
        hm[1].size() != 2 || Value(hm[0]) > 23 || Value(hm[1]) > 59) {
        return std::nullopt;
    }
    const seconds offset = hours{Value(hm[0])} + minutes{Value(hm[1])};
    return zone[0] == '+' ? utcWall - offset : utcWall + offset;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Only `a` is converted to upper case, so `b` must be given in capitals.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) {
            return false;
        }
    }
    return true;
}

// 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z: what a stored date may be.
bool InRange(sys_seconds instant) {
    return instant >= sys_seconds{sys_days{year{1} / January / 1}} &&
           instant < sys_seconds{sys_days{year{10000} / January / 1}};
}

}  // namespace

std::optional<sys_seconds> DateTimeText::FromLocal(year_month_day date, seconds timeOfDay) {
    if (!date.ok()) {
        return std::nullopt;
    }
    std::tm tm{};
    // `tm` counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    tm.tm_year = static_cast<int>(date.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    tm.tm_hour = static_cast<int>(timeOfDay.count() / 3600);
    tm.tm_min = static_cast<int>(timeOfDay.count() / 60 % 60);
    tm.tm_sec = static_cast<int>(timeOfDay.count() % 60);
    tm.tm_isdst = -1;  // the zone's rules decide
    // -1 is also a valid result, the second before 1970 began in UTC. Only errno tells that from a
    // failure, and it has to be cleared first because an earlier call may have left a value in it.
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && errno != 0) {
        return std::nullopt;
    }
    return sys_seconds{seconds{t}};
}

std::string DateTimeText::Write(sys_seconds instant) {
    const std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
    std::tm local{};
    const bool haveLocal = localtime_r(&t, &local) != nullptr;
    const long offset = haveLocal ? local.tm_gmtoff : 0;
    const int localYear = local.tm_year + 1900;
    char text[96];
    // The offset is written in hours and minutes and the year in four digits, so this form is used
    // only when both fit without loss.
    if (haveLocal && offset % 60 == 0 && localYear >= 1 && localYear <= 9999) {
        // The sign is printed on its own, so hours and minutes come from the absolute value:
        // -12600 seconds gives "-03:30".
        const long absolute = offset < 0 ? -offset : offset;
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", localYear,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                      offset < 0 ? '-' : '+', absolute / 3600, absolute / 60 % 60);
        return text;
    }
    // An offset in seconds (a zone's old local mean time) or a local year out of range: UTC.
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    // floor rounds toward the past, so the remainder is not negative even before 1970: second -1
    // gives 23:59:59 on 31 December 1969.
    const hh_mm_ss time{instant - day};
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<sys_seconds> DateTimeText::Read(std::string_view text, bool dayFirst) {
    text = Trim(text);
    if (text.empty() || text.size() > 64) {
        return std::nullopt;
    }
    if (auto iso = ParseIso(text)) {
        // Text that parses as ISO is settled here; if its offset moves it out of range, it is not
        // tried in the other forms.
        return InRange(*iso) ? iso : std::nullopt;
    }
    // "<date>", "<date> <time>" or "<date> <time> AM|PM"
    std::vector<std::string_view> words;
    size_t i = 0;
    // Runs of spaces count as one gap. Other white space inside the text stays in its word, where
    // the number parsers reject it.
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        size_t start = i;
        while (i < text.size() && text[i] != ' ') {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    if (words.empty() || words.size() > 3) {
        return std::nullopt;
    }
    int designator = 0;  // 0 none, 1 AM, 2 PM
    if (words.size() == 3) {
        // Either case is accepted, "pm" as well as "PM"; any other third word makes the whole text
        // invalid.
        designator = SameLetters(words[2], "AM") ? 1 : SameLetters(words[2], "PM") ? 2 : -1;
        if (designator < 0) {
            return std::nullopt;
        }
    }
    // The designator is settled before the date because it affects the order: "3/6/2026 8:49:37
    // PM" is 6 March even with `dayFirst` set.
    auto date = ParseDate(words[0], dayFirst, designator != 0);
    if (!date) {
        return std::nullopt;
    }
    // A date without a time means local midnight.
    seconds time{0};
    if (words.size() >= 2) {
        auto parsed = ParseTime(words[1]);
        if (!parsed) {
            return std::nullopt;
        }
        time = *parsed;
        if (designator != 0) {
            // With a designator the hour must be 1 to 12, so "13:00 PM" is refused. The shift
            // below turns 8 PM into 8 + 12 = 20, 12 AM into 12 - 12 = 0 and leaves 12 PM at 12.
            const auto h = duration_cast<hours>(time).count();
            if (h < 1 || h > 12) {
                return std::nullopt;
            }
            // 12 AM is midnight, 12 PM noon.
            time += hours{(designator == 2 ? 12 : 0) - (h == 12 ? 12 : 0)};
        }
    }
    auto instant = FromLocal(*date, time);
    // The range is checked on the instant, since the zone's offset can push a date near either
    // limit outside it.
    return instant && InRange(*instant) ? instant : std::nullopt;
}

}  // namespace Mirelworks::Calmline::Utility
