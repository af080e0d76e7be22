/*
 * Keeps one replaceable function in a function-local static and calls it anew on every Get, so a
 * changed language shows at the next call. While the function is empty, the process environment
 * answers.
 */
#include "localization/SystemLanguageProvider.h"

#include <utility>

#include "localization/LocaleLanguage.h"

namespace DTools {
namespace {

SystemLanguageProvider::Function& Current() {
    static SystemLanguageProvider::Function provider;
    return provider;
}

}  // namespace

std::string SystemLanguageProvider::Get() {
    const Function& provider = Current();
    // An empty std::function tests false, so passing one to Set has the same effect as Reset.
    return provider ? provider() : LocaleLanguage::FromProcessEnvironment();
}

void SystemLanguageProvider::Set(Function provider) {
    Current() = std::move(provider);
}

void SystemLanguageProvider::Reset() {
    Current() = nullptr;
}

}  // namespace DTools
