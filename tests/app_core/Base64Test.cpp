/*
 * Checks Base64 in both directions against known pairs and pseudo-random bytes, and that malformed
 * text decodes to nothing.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/Base64.h"

namespace Velvik::Core::Tools {
namespace {

TEST(Base64Test, KnownVectorsBothWays) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\x00", 3), "+/8A"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), plain) << encoded;
    }
}

TEST(Base64Test, RoundTripsEveryByteAndLength) {
    // The fixed seed gives the same bytes on each run. Lengths 0 to 299 meet each remainder of
    // division by 3, and so each form of padding, 100 times.
    std::mt19937 rng(7);
    for (size_t length = 0; length < 300; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(rng() & 0xFF);
        }
        std::string text = Base64::Encode(bytes);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
}

TEST(Base64Test, RefusesMalformedText) {
    // Refused are missing or misplaced padding, line breaks and blanks, the "-" and "_" of the URL
    // alphabet, and two padded texts joined together.
    for (const char* bad :
         {"Zg=", "Zg", "Zm9v\n", "Z===", "=Zg=", "Zg==Zg==", "Zm-v", "Zm_v", "Zm9 ", "Zg=a"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Velvik::Core::Tools
