/*
 * Decodes UTF-8 in one pass: the lead byte gives a length and its payload bits, continuation bytes
 * add six bits each, and the finished code point is checked for range. Failure at any of these
 * steps costs one byte and yields one replacement character.
 */
#include "stage/media/Utf8.h"

namespace stage {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte opens, and the bits it carries; 0 when it opens none.
int sequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        bits = lead & 0x1F;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        bits = lead & 0x0F;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

bool isValidCodePoint(char32_t code, int length) {
    // Indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum 0x80, so it is
    // refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length]) return false;  // overlong form
    if (code > 0x10FFFF) return false;
    return code < 0xD800 || code > 0xDFFF;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string codes;
    codes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        const int length = sequenceLength(static_cast<unsigned char>(text[at]), code);
        bool valid = length > 0 && at + static_cast<std::size_t>(length) <= text.size();
        for (int i = 1; valid && i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
            valid = isContinuation(byte);
            // For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
            code = (code << 6) | (byte & 0x3F);
        }
        if (!valid || !isValidCodePoint(code, length)) {
            codes.push_back(kReplacement);
            // Stepping one byte lets decoding resume at the next intact character: E2 82 41 gives
            // two replacements, then 'A'.
            ++at;
            continue;
        }
        codes.push_back(code);
        at += static_cast<std::size_t>(length);
    }
    return codes;
}

}  // namespace stage
