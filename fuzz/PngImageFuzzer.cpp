// Picture files as the game loads them: the scrambled-picture check and its
// restoring step, then the PNG decoder (a JPEG only yields its size).

#include "FuzzSupport.h"
#include "app/ImageEncrypGlobal.h"
#include "stage/media/ImageLoader.h"
#include "stage/platform/FileUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    stage::FileUtils::get().addVirtualFile("fuzz.png", fuzz::text(data, size));
    const stage::Image image = stage::ImageLoader::loadFromFile("fuzz.png");
    if (image.hasPixels())
        FUZZ_CHECK(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4);
    return 0;
}
