/*
 * Looks up a response header by scanning the list in the order received. The result points into
 * `headers`, so it is valid only while the response lives and that list is unchanged.
 */
#include "platform/HttpClient.h"

#include <algorithm>
#include <cctype>

namespace Platform {

const std::string* HttpResponse::Header(std::string_view name) const {
    auto same = [name](const std::string& candidate) {
        // Sizes are compared first because std::equal takes its length from `candidate` and would
        // read past a shorter `name`.
        return candidate.size() == name.size() &&
               std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
                   // std::tolower is undefined for negative values, which a plain char above 127
                   // can be, hence the casts.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const auto& [key, value] : headers) {
        if (same(key)) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace Platform
