/*
 * Names dependency statuses and converts a stored JSON scalar to whichever type the caller asks
 * for. Each ConfigValue reader first takes a directly matching JSON type, then falls back to
 * parsing the text from StringValue. No failed conversion is reported: unusable values read as
 * empty text, zero or false.
 */
#include "platform/FirebaseSdk.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // A value outside the enum is reported as the general failure, never as Available.
    return "UnavailableOther";
}

std::string ConfigValue::StringValue() const {
    if (_value.is_string()) {
        return _value.get<std::string>();
    }
    if (_value.is_boolean()) {
        return _value.get<bool>() ? "true" : "false";
    }
    if (_value.is_number_float()) {
        // The shortest text that reads back as the same double ("1" for 1.0).
        double d = _value.get<double>();
        // Below 1e15 a whole double converts to long long exactly, so 3.0 gives "3" with no
        // exponent or fraction.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            return std::to_string(static_cast<long long>(d));
        }
        std::ostringstream out;
        // Seventeen significant digits are enough to restore any double, though 0.1 comes out as
        // 0.10000000000000001.
        out.precision(17);
        out << d;
        return out.str();
    }
    if (_value.is_number()) {
        return _value.dump();
    }
    // Null, which a default-constructed value holds, ends here, as do arrays and objects.
    return "";
}

int64_t ConfigValue::LongValue() const {
    if (_value.is_number_integer()) {
        return _value.get<int64_t>();
    }
    if (_value.is_number_float()) {
        // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int64_t>(_value.get<double>());
    }
    std::string text = StringValue();
    int64_t out = 0;
    // Reads leading digits only and ignores the error code: "12abc" gives 12, while " 12", "+5"
    // and a number too large for int64_t leave the 0. A JSON true arrives as "true" and also gives
    // 0.
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

double ConfigValue::DoubleValue() const {
    if (_value.is_number()) {
        return _value.get<double>();
    }
    std::string text = StringValue();
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // If strtod consumed nothing, `end` still equals the start. Unlike from_chars above, strtod
    // skips leading blanks, so " 12" gives 12.
    return end == text.c_str() ? 0.0 : d;
}

bool ConfigValue::BooleanValue() const {
    if (_value.is_boolean()) {
        return _value.get<bool>();
    }
    if (_value.is_number()) {
        // Any nonzero number is true, so 0.5 is true here although LongValue gives 0.
        return _value.get<double>() != 0;
    }
    std::string text = StringValue();
    // The match is exact and case-sensitive: "True" and " true" are false.
    return text == "true" || text == "1" || text == "yes" || text == "on";
}

}  // namespace Platform
