#pragma once
// Writes and reads 8-bit RGBA PNG files with libpng: the screen pictures of the
// renderer, and their reading back in checks.

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

// Rows top to bottom, 4 bytes a pixel. Logs and returns false when the picture
// is empty, the buffer is null or the file cannot be written.
bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height);

// The picture as RGBA rows top to bottom (grey, palette and RGB pictures are
// expanded, 16-bit ones reduced); empty, with width and height 0 and a log line,
// when the file is missing or is not a PNG that decodes.
std::vector<std::uint8_t> readPng(const std::string& path, int& width, int& height);

}  // namespace stage
