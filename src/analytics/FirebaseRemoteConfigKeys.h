#pragma once

namespace FirebaseAnalytics::Scripts {

/// The remote-configuration keys; their local defaults are installed by FirebaseInitializer.
struct FirebaseRemoteConfigKeys {
    static constexpr const char* StringKey = "mirel_key_string";
    static constexpr const char* IntKey = "mirel_key_num";
    static constexpr const char* JsonKey = "mirel_key_json";
    static constexpr const char* BoolKey = "mirel_key_bool";
};

}  // namespace FirebaseAnalytics::Scripts
