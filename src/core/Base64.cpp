/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters, each group
 * packed into one 24-bit number. Encode reads kAlphabet directly, and Decode uses kReverse, built
 * from the same string at compile time, so the two directions cannot drift apart.
 */
#include "core/Base64.h"

#include <array>
#include <cstdint>

namespace Velvik::Core::Tools {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        // Zero is the valid value of 'A', so characters outside the alphabet need a mark of their
        // own.
        entry = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    // Rounds up to whole groups, so 3 bytes give 4 characters and 4 bytes give 8. Filling with '='
    // up front leaves the last group to overwrite just the characters it has.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" becomes 0x4D616E, whose 6-bit parts 19, 22, 5 and 46 spell "TWFu".
        uint32_t n =
            static_cast<uint32_t>(in[i]) << 16 | static_cast<uint32_t>(in[i + 1]) << 8 | in[i + 2];
        *o++ = kAlphabet[n >> 18 & 63];
        *o++ = kAlphabet[n >> 12 & 63];
        *o++ = kAlphabet[n >> 6 & 63];
        *o++ = kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {  // the padding is already in place
        uint32_t n = static_cast<uint32_t>(in[i]) << 16;
        if (rest == 2) {
            n |= static_cast<uint32_t>(in[i + 1]) << 8;
        }
        o[0] = kAlphabet[n >> 18 & 63];
        o[1] = kAlphabet[n >> 12 & 63];
        if (rest == 2) {
            o[2] = kAlphabet[n >> 6 & 63];
        }
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last) {
            // Padding is recognised at the end of the last group only. Any other '=' reaches the
            // table, finds -1 and fails the decode.
            pad = text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
        }
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            if (k >= 4 - static_cast<size_t>(pad)) {
                // Padding still shifts, so the bytes stay at the same bit positions: "TWE=" gives
                // 0x4D6100, and with one pad the bytes "Ma" are written.
                n <<= 6;
                continue;
            }
            int8_t value = kReverse[static_cast<unsigned char>(text[i + k])];
            if (value < 0) {
                return std::nullopt;
            }
            n = n << 6 | static_cast<uint32_t>(value);
        }
        out += static_cast<char>(n >> 16 & 0xFF);
        if (pad < 2) {
            out += static_cast<char>(n >> 8 & 0xFF);
        }
        if (pad < 1) {
            out += static_cast<char>(n & 0xFF);
        }
    }
    return out;
}

}  // namespace Velvik::Core::Tools
