#pragma once

#include <string>
#include <vector>

namespace Ads {

/// The test devices of the build, as the ads and consent SDKs print them (32 hexadecimal
/// characters each). They are a setting: content/config/TestDevices.json.
class TestDevices {
public:
    /// A new list each call; empty (logged) when the setting cannot be read.
    static std::vector<std::string> GetTestDevices();
};

}  // namespace Ads
