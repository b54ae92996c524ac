// Animation packs: the XML read into the sprite-frame and animation caches, with
// the generated asset set behind it, so sheets a pack names really load.

#include <string>

#include "FuzzSupport.h"
#include "app/AnimatePacker3.h"
#include "stage/base/Ref.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/platform/FileUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    // At the root of the asset set, where box_anima.xml and its sheet live.
    constexpr const char* kPack = "fuzz_anima.xml";
    stage::FileUtils::get().addVirtualFile(kPack, fuzz::text(data, size));
    AnimatePacker3 packer;
    packer.loadAnimations(kPack);
    packer.getAnimate("arrow_bullet");
    stage::AutoreleasePool::shared().drain();
    // The caches would otherwise grow with every input.
    stage::AnimationCache::reset();
    stage::SpriteFrameCache::reset();
    return 0;
}
