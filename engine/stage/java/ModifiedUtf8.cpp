/*
 * Converts text both ways between standard and modified UTF-8, one code point at a time. Each
 * public function loops over its input: it decodes the character at an offset, appends it in the
 * other encoding and moves on by the number of bytes the decoder consumed. The decoders replace
 * what they reject with U+FFFD and never return a lone surrogate, so the appenders need no checks
 * of their own. No state is kept between calls.
 */
#include "stage/java/ModifiedUtf8.h"

#include <cstddef>

namespace stage {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    // The conversion loops advance by this value, so a zero would keep them on the same byte
    // forever.
    std::size_t length;  // bytes consumed, at least 1
};

// Plain char may be signed, and bytes from 0x80 up would then compare as negative in the range
// tests. The index is not checked here; callers test it against the size first.
unsigned char byteAt(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// One character of standard UTF-8. A broken sequence yields U+FFFD and consumes
// its longest valid start, so the byte that broke it is read again as a lead.
Decoded decodeUtf8(std::string_view s, std::size_t at) {
    const unsigned char lead = byteAt(s, at);
    if (lead < 0x80) return {lead, 1};
    std::size_t continuations = 0;
    char32_t codePoint = 0;
    // The narrowed range applies to the first continuation byte only, which is enough to rule out
    // a bad value before the rest is read.
    unsigned char firstMin = 0x80;
    unsigned char firstMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) firstMin = 0xA0;  // overlong
        if (lead == 0xED) firstMax = 0x9F;  // an encoded surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) firstMin = 0x90;  // overlong
        if (lead == 0xF4) firstMax = 0x8F;  // above U+10FFFF
    } else {
        // Stray continuation bytes end up here, as do C0 and C1, which could only start overlong
        // forms, and F5 to FF, which start no valid character.
        return {kReplacement, 1};
    }
    std::size_t length = 1;
    for (std::size_t k = 0; k < continuations; ++k) {
        if (at + length >= s.size()) return {kReplacement, length};
        const unsigned char next = byteAt(s, at + length);
        const unsigned char min = k == 0 ? firstMin : 0x80;
        const unsigned char max = k == 0 ? firstMax : 0xBF;
        if (next < min || next > max) return {kReplacement, length};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++length;
    }
    return {codePoint, length};
}

// One unit of modified UTF-8 (a 1-, 2- or 3-byte form), not yet paired.
Decoded decodeModifiedUnit(std::string_view s, std::size_t at) {
    const unsigned char lead = byteAt(s, at);
    if (lead < 0x80) return {lead, 1};
    std::size_t continuations = 0;
    char32_t codePoint = 0;
    // The lowest value that needs this many bytes. C1 81 decodes to 0x41, below 0x80, so the pair
    // becomes one U+FFFD.
    char32_t smallest = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        continuations = 1;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else {
        return {kReplacement, 1};
    }
    std::size_t length = 1;
    for (std::size_t k = 0; k < continuations; ++k) {
        if (at + length >= s.size()) return {kReplacement, length};
        const unsigned char next = byteAt(s, at + length);
        if ((next & 0xC0) != 0x80) return {kReplacement, length};
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++length;
    }
    // C0 80 is the one overlong form that belongs to modified UTF-8.
    if (codePoint < smallest && codePoint != 0) return {kReplacement, length};
    return {codePoint, length};
}

Decoded decodeModified(std::string_view s, std::size_t at) {
    const unsigned char lead = byteAt(s, at);
    // Standard 4-byte forms are not modified UTF-8 but are read as meant.
    if (lead >= 0xF0) return decodeUtf8(s, at);
    const Decoded unit = decodeModifiedUnit(s, at);
    if (isLowSurrogate(unit.codePoint)) return {kReplacement, unit.length};
    if (!isHighSurrogate(unit.codePoint)) return unit;
    const std::size_t next = at + unit.length;
    if (next >= s.size()) return {kReplacement, unit.length};
    const Decoded low = decodeModifiedUnit(s, next);
    // Only the high half is consumed, so the unit after it is decoded again by itself: ED A0 BD 41
    // gives U+FFFD and then "A".
    if (!isLowSurrogate(low.codePoint)) return {kReplacement, unit.length};
    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    const char32_t joined = 0x10000 + ((unit.codePoint - 0xD800) << 10) + (low.codePoint - 0xDC00);
    return {joined, unit.length + low.length};
}

void appendByte(std::string& out, char32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
}

// Needs c below 0x10000, or the high bits would spoil the lead byte. Surrogates are encoded like
// other values, which appendModified relies on.
void appendUpToThreeBytes(std::string& out, char32_t c) {
    if (c < 0x80) {
        appendByte(out, c);
    } else if (c < 0x800) {
        appendByte(out, 0xC0 | (c >> 6));
        appendByte(out, 0x80 | (c & 0x3F));
    } else {
        appendByte(out, 0xE0 | (c >> 12));
        appendByte(out, 0x80 | ((c >> 6) & 0x3F));
        appendByte(out, 0x80 | (c & 0x3F));
    }
}

void appendModified(std::string& out, char32_t c) {
    if (c == 0) {
        appendByte(out, 0xC0);
        appendByte(out, 0x80);
    } else if (c < 0x10000) {
        appendUpToThreeBytes(out, c);
    } else {
        // The reverse of the joining in decodeModified: U+1F600 leaves 0xF600, split into D83D and
        // DE00 and written as ED A0 BD ED B8 80.
        const char32_t offset = c - 0x10000;
        appendUpToThreeBytes(out, 0xD800 + (offset >> 10));
        appendUpToThreeBytes(out, 0xDC00 + (offset & 0x3FF));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x10000) {
        appendUpToThreeBytes(out, c);
        return;
    }
    appendByte(out, 0xF0 | (c >> 18));
    appendByte(out, 0x80 | ((c >> 12) & 0x3F));
    appendByte(out, 0x80 | ((c >> 6) & 0x3F));
    appendByte(out, 0x80 | (c & 0x3F));
}

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    // Only a starting size: a NUL grows from one byte to two, a 4-byte character to six and a
    // broken byte to three.
    out.reserve(utf8.size() + 8);
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded d = decodeUtf8(utf8, at);
        appendModified(out, d.codePoint);
        at += d.length;
    }
    return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (std::size_t at = 0; at < modified.size();) {
        const Decoded d = decodeModified(modified, at);
        appendUtf8(out, d.codePoint);
        at += d.length;
    }
    return out;
}

}  // namespace stage
