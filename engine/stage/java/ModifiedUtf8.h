#pragma once
// Text between the game (standard UTF-8) and the Java VM's string functions,
// which speak modified UTF-8: U+0000 is written as the two bytes C0 80 and a
// character above U+FFFF as its two UTF-16 surrogates, three bytes each. Passing
// standard UTF-8 straight through would cut a text at an embedded NUL and garble
// every 4-byte character.

#include <string>
#include <string_view>

namespace stage {

// Malformed input (a stray continuation byte, a cut sequence, an overlong form,
// an encoded surrogate) becomes U+FFFD, one per broken sequence.
std::string toModifiedUtf8(std::string_view utf8);

// The way back; a surrogate without its partner becomes U+FFFD.
std::string fromModifiedUtf8(std::string_view modified);

}  // namespace stage
