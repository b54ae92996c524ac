/*
 * Turns bytes into Base64 text and back, three bytes to four characters. Both directions rest on
 * one alphabet string: encoding indexes it, and decoding uses a reverse table built from it at
 * compile time. The decoder gathers sextets in fours and passes each group, full or cut short, to
 * one helper that emits its bytes. Nothing is kept between calls.
 */
#include "app/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kNotInAlphabet = -1;

// Position in the alphabet of every byte value, or kNotInAlphabet. Built from the
// alphabet itself rather than the C library's character classes, which depend on
// the locale and reject bytes above 127 only by accident.
constexpr std::array<std::int8_t, 256> makeSextetTable() {
    std::array<std::int8_t, 256> table{};
    // Zero is the sextet of 'A', so a zeroed table would accept every byte; the marker has to go
    // in before the alphabet does.
    for (auto& entry : table)
        entry = kNotInAlphabet;
    // Stopping at 64 keeps the string's terminating NUL out of the table.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr std::array<std::int8_t, 256> kSextetOf = makeSextetTable();

void appendBytesOfGroup(std::string& out, const std::uint8_t* sextets, int count) {
    const std::uint32_t bits = (std::uint32_t{sextets[0]} << 18) | (std::uint32_t{sextets[1]} << 12) |
                               (std::uint32_t{sextets[2]} << 6) | std::uint32_t{sextets[3]};
    // Four characters carry three bytes, three carry two, two carry one.
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (count >= 3) out += static_cast<char>((bits >> 8) & 0xFF);
    if (count >= 4) out += static_cast<char>(bits & 0xFF);
}

}  // namespace

std::string saveData(const unsigned char* data, unsigned length) {
    std::string out;
    if (data == nullptr || length == 0) return out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((length + 2) / 3 * 4);
    unsigned i = 0;
    for (; i + 3 <= length; i += 3) {
        const std::uint32_t bits =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(bits >> 18) & 0x3F];
        out += kAlphabet[(bits >> 12) & 0x3F];
        out += kAlphabet[(bits >> 6) & 0x3F];
        out += kAlphabet[bits & 0x3F];
    }
    const unsigned rest = length - i;
    if (rest == 0) return out;
    // The single byte 0x4D gives the sextets 19 and 16, hence "TQ==".
    const std::uint32_t bits =
        (std::uint32_t{data[i]} << 16) | (rest == 2 ? std::uint32_t{data[i + 1]} << 8 : 0);
    out += kAlphabet[(bits >> 18) & 0x3F];
    out += kAlphabet[(bits >> 12) & 0x3F];
    out += rest == 2 ? kAlphabet[(bits >> 6) & 0x3F] : '=';
    out += '=';
    return out;
}

std::string parseData(std::string_view text) {
    std::string out;
    // The extra 2 covers a cut last group: 7 characters give at most 3 + 2 bytes.
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint8_t group[4] = {};
    int filled = 0;
    for (const char c : text) {
        // Plain char may be signed, and a byte above 127 would then index before the table.
        const std::int8_t sextet = kSextetOf[static_cast<unsigned char>(c)];
        if (sextet == kNotInAlphabet) break;  // also the "=" of the padding
        group[filled++] = static_cast<std::uint8_t>(sextet);
        if (filled < 4) continue;
        appendBytesOfGroup(out, group, 4);
        filled = 0;
    }
    if (filled >= 2) {
        for (int k = filled; k < 4; ++k)
            group[k] = 0;
        appendBytesOfGroup(out, group, filled);
    }
    return out;
}
