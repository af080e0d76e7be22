/*
 * Turns the fixed-width HTTP date text into a UTC instant. ParseHttpDate checks the length and
 * punctuation, looks up the names with IndexOf, reads the numbers with Digits and then checks that
 * they form a real date on the stated weekday. Any mismatch gives an empty optional.
 */
#include "daily/InternetTime.h"

#include <array>
#include <cctype>

// The header parser on its own: the fuzz target builds it without the coroutine code, which
// clang 14 cannot instrument for coverage.
namespace Mirelworks::Calmline::Utility {
namespace {

// Sunday comes first so that an index equals `weekday::c_encoding()`, which counts from Sunday as
// 0.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view word) {
    for (size_t i = 0; i < N; ++i) {
        if (EqualsIgnoringCase(names[i], word)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Rejects signs and spaces too. There is no overflow check; callers pass slices of at most four
// characters.
bool Digits(std::string_view text, int& out) {
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    return !text.empty();
}

}  // namespace

std::optional<std::chrono::sys_seconds> InternetTime::ParseHttpDate(std::string_view text) {
    using namespace std::chrono;
    // Sun, 06 Nov 1994 08:49:37 GMT
    // 0123456789012345678901234567
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
        return std::nullopt;
    }
    const int weekdayIndex = IndexOf(kDays, text.substr(0, 3));
    const int monthIndex = IndexOf(kMonths, text.substr(8, 3));
    int d = 0, y = 0, h = 0, m = 0, s = 0;
    if (weekdayIndex < 0 || monthIndex < 0 || !Digits(text.substr(5, 2), d) ||
        !Digits(text.substr(12, 4), y) || !Digits(text.substr(17, 2), h) ||
        !Digits(text.substr(20, 2), m) || !Digits(text.substr(23, 2), s)) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(monthIndex + 1)},
                              day{static_cast<unsigned>(d)}};
    // A leap second (":60") is refused. `ok()` must pass before the conversion to `sys_days`, as a
    // date like 31 April has no day of its own.
    if (y < 1 || !date.ok() || h > 23 || m > 59 || s > 59) {
        return std::nullopt;
    }
    const sys_days dayStart{date};
    // 6 November 1994 was a Sunday, index 0, so "Mon, 06 Nov 1994" is rejected.
    if (weekday{dayStart}.c_encoding() != static_cast<unsigned>(weekdayIndex)) {
        return std::nullopt;
    }
    return sys_seconds{dayStart} + hours{h} + minutes{m} + seconds{s};
}

}  // namespace Mirelworks::Calmline::Utility
