/*
 * Plain value types for talking to the consent SDK: the statuses it reports, the settings a
 * request carries and the error it returns. A default-constructed request has debug geography
 * disabled and no test devices.
 */
#pragma once

#include <string>
#include <vector>

namespace Platform {

// Unknown is zero, so a value-initialized status does not pass for a consent decision.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

const char* ConsentStatusName(ConsentStatus status);

struct ConsentDebugSettings {
    DebugGeography Geography = DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    ConsentDebugSettings DebugSettings;
};

/// An error of the consent SDK.
struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

}  // namespace Platform
