/*
 * Registers the raw input as a built-in resource, loads it through a DTextSource under a device
 * language chosen by the first byte, and looks texts up by index and by key. Resource and language
 * provider are shared state, so both are undone at the end.
 */
#include "DictionaryFuzzInput.h"

#include <string>

#include "engine/core/Log.h"
#include "localization/BuiltInResources.h"
#include "localization/DTextSource.h"
#include "localization/SystemLanguageProvider.h"

namespace DTools {

void LoadDictionaryFromFuzzInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;

    // The first byte picks the device language, so that every layout is tried in every language.
    static const char* const languages[] = {"English",  "Russian",    "ChineseSimplified",
                                            "Japanese", "German",     "Portuguese",
                                            "French",   "ru_RU.UTF-8"};
    // A first byte of 10 gives 10 % 8 = 2, ChineseSimplified; that byte also stays in the
    // dictionary text.
    const char* device = size > 0 ? languages[data[0] % 8] : "English";
    SystemLanguageProvider::Set([device] { return std::string(device); });
    BuiltInResources::Register("Fuzz", std::string(reinterpret_cast<const char*>(data), size));

    DTextSource source;
    source.resource = "Fuzz";
    source.Init(false);
    const int total = source.KeysTotal();
    // With three keys this asks for -1 to 3, one step past each end.
    for (int i = -1; i <= total && i < 64; ++i) {
        (void)source.GetLocalText(i);
    }
    (void)source.GetLocalText("video_failed");
    (void)source.GetLocalText("a", "b");
    source.runtimeLanguageDefinition = false;
    source.ChangeLanguage("RU");
    (void)source.GetLocalText(0);

    BuiltInResources::Unregister("Fuzz");
    SystemLanguageProvider::Reset();
}

}  // namespace DTools
