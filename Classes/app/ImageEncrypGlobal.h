#pragma once
// Scrambled pictures: some PNG files ship XORed with a one-byte key and followed
// by five spare bytes. Once the flag is on, every synchronous image load tests
// the file for that form and restores the plain bytes in place before decoding.

#include <cstdint>
#include <vector>

#include "stage/base/LazySingleton.h"

class ImageEncrypGlobal {
    // The one instance is made by the form.
    friend class stage::LazySingleton<ImageEncrypGlobal>;

public:
    // The key every scrambled asset was made with, unless the start-up setting says otherwise.
    static constexpr std::uint8_t kDefaultImageKey = 0xA7;

    // Made on first use with the flag off; the key is then read once from the
    // environment variable RUNNER_IMAGE_KEY (0..255, decimal or 0x-hex) when set.
    static ImageEncrypGlobal* getInstance() { return &stage::LazySingleton<ImageEncrypGlobal>::get(); }
    // Drops the instance and the engine's image hook (GameServices, and tests).
    static void resetForTests();

    // Switching on also hooks the engine's image loading; the hook stays and follows the flag.
    void setIsImageEncryp(bool on);
    bool getIsImageEncryp() const { return scrambledImagesOn; }
    // The start-up setting of the key; it is a secret of the assets and never logged.
    void setImageKey(std::uint8_t key) { imageKey = key; }

    // True when there are more than 8 bytes and the first 8 are the PNG signature
    // XORed with the image key.
    bool isEncrypPng(const unsigned char* data, long size) const;
    // The engine's pre-decode step: with the flag on, a scrambled file loses its
    // five trailing bytes and the rest is XORed back, in place; anything else is left alone.
    void unscrambleIfScrambled(std::vector<std::uint8_t>& bytes) const;

private:
    ImageEncrypGlobal();

    bool scrambledImagesOn = false;
    std::uint8_t imageKey = kDefaultImageKey;
};
