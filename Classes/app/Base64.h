#pragma once
// Standard Base64 (the A–Z, a–z, 0–9, "+", "/" alphabet, "=" padding, no line
// breaks): the form in which every saved value sits in the key-value store.

#include <string>
#include <string_view>

// Encodes `length` bytes; an empty (or null) input gives an empty text.
std::string saveData(const unsigned char* data, unsigned length);

// Decodes from the start up to the end, the first "=" or the first byte outside
// the alphabet, whichever comes first; what follows that stop is ignored. A last
// group of two or three characters gives one or two bytes, a lone one nothing.
std::string parseData(std::string_view text);
