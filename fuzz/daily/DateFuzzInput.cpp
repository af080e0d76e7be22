#include "DateFuzzInput.h"

#include <cctype>
#include <string>
#include <string_view>

#include "daily/DateTimeText.h"
#include "daily/InternetTime.h"
#include "platform/sim/SimWeb.h"

namespace Mirelworks::Calmline::Utility {

void ParseDatesFromFuzzInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return;
    }
    // The first byte picks the culture hint; the rest is the text.
    const bool dayFirst = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (auto instant = InternetTime::ParseHttpDate(text)) {
        // An accepted header is the standard form of its instant, names in any case.
        const std::string again =
            Platform::Sim::SimWeb::FormatHttpDate(instant->time_since_epoch().count());
        bool same = again.size() == text.size();
        for (size_t i = 0; same && i < text.size(); ++i) {
            same = std::tolower(static_cast<unsigned char>(again[i])) ==
                   std::tolower(static_cast<unsigned char>(text[i]));
        }
        if (!same || again.substr(25) != text.substr(25)) {
            __builtin_trap();
        }
    }
    if (auto instant = DateTimeText::Read(text, dayFirst)) {
        // Whatever reads as a date is stored in the fixed form, which must read back exactly.
        auto back = DateTimeText::Read(DateTimeText::Write(*instant), dayFirst);
        if (!back || *back != *instant) {
            __builtin_trap();
        }
    }
}

}  // namespace Mirelworks::Calmline::Utility
