#include "app/ImageEncrypGlobal.h"

#include <cerrno>
#include <cstdlib>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"
#include "stage/media/ImageLoader.h"

namespace {

constexpr const char* kTag = "image";
constexpr const char* kKeySetting = "RUNNER_IMAGE_KEY";
constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr long kMarkerSize = sizeof kPngSignature;
constexpr std::size_t kTrailingBytes = 5;

// The setting's value is never echoed: a wrong key in a log is still the key.
bool keyFromSetting(std::uint8_t& key) {
    const char* text = std::getenv(kKeySetting);
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 255) {
        STAGE_LOG_WARN(kTag, "%s is not a number from 0 to 255; the default image key is used", kKeySetting);
        return false;
    }
    key = static_cast<std::uint8_t>(value);
    return true;
}

}  // namespace

ImageEncrypGlobal::ImageEncrypGlobal() {
    keyFromSetting(imageKey);
}

void ImageEncrypGlobal::resetForTests() {
    stage::ImageLoader::setPreDecodeHook(nullptr);
    stage::LazySingleton<ImageEncrypGlobal>::destroy();
}

void ImageEncrypGlobal::setIsImageEncryp(bool on) {
    scrambledImagesOn = on;
    if (!on) return;
    // The hook asks the instance each time, so the flag and the key are read at load time.
    stage::ImageLoader::setPreDecodeHook([](std::vector<std::uint8_t>& bytes) {
        ImageEncrypGlobal::getInstance()->unscrambleIfScrambled(bytes);
    });
}

bool ImageEncrypGlobal::isEncrypPng(const unsigned char* data, long size) const {
    if (data == nullptr || size <= kMarkerSize) return false;
    for (long i = 0; i < kMarkerSize; ++i)
        if (data[i] != (kPngSignature[i] ^ imageKey)) return false;
    return true;
}

void ImageEncrypGlobal::unscrambleIfScrambled(std::vector<std::uint8_t>& bytes) const {
    if (!scrambledImagesOn) return;
    if (!isEncrypPng(bytes.data(), static_cast<long>(bytes.size()))) return;
    // More than 8 bytes, so at least 4 remain once the trailing five are cut.
    bytes.resize(bytes.size() - kTrailingBytes);
    for (std::uint8_t& byte : bytes)
        byte ^= imageKey;
}
