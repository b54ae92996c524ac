/*
 * Loads an XML animation pack into the shared caches and hands out animates from there. Loading
 * first reads the sheet names and animation descriptions into two member lists, then loads the
 * sheets, and only then builds the animations, because their frames are found by name in the frame
 * cache. The lists serve a single load and are emptied at its end; the finished animations stay in
 * the animation cache. A faulty entry is logged and skipped, so the rest of the pack still loads.
 */
#include "app/AnimatePacker3.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <optional>

#include "stage/base/Log.h"
#include "stage/media/Animate.h"
#include "stage/media/Animation.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/platform/FileUtils.h"

namespace {

constexpr const char* kTag = "animpack";
constexpr unsigned kPlayOnce = 1;

// The delay text read as a decimal number the way atof reads it: the leading
// number, and 0 when the text starts with none (logged, since the animation then
// runs through all its frames at once).
float readDelay(const char* text, const char* path, const char* name) {
    // strtod leaves end at the start of the text only when it found no number, which tells a bad
    // delay from a real 0; "0.1s" still gives 0.1.
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) STAGE_LOG_WARN(kTag, "%s: animation '%s' has delay '%s', read as 0", path, name, text);
    return static_cast<float>(value);
}

// The animation an <animation> element describes, or nothing (logged) when its
// name or delay element is missing or empty. Frames without a name are skipped.
std::optional<ZQAnimate> readAnimate(const tinyxml2::XMLElement* element, const char* path) {
    const tinyxml2::XMLElement* nameElement = element->FirstChildElement("name");
    const char* name = nameElement != nullptr ? nameElement->GetText() : nullptr;
    if (name == nullptr || *name == '\0') {
        STAGE_LOG_WARN(kTag, "%s: an animation has no name, skipped", path);
        return std::nullopt;
    }
    const tinyxml2::XMLElement* delayElement = element->FirstChildElement("delay");
    const char* delay = delayElement != nullptr ? delayElement->GetText() : nullptr;
    // GetText gives null for an empty element too, so an empty delay drops the animation, while a
    // text such as "fast" keeps it with delay 0.
    if (delay == nullptr) {
        STAGE_LOG_WARN(kTag, "%s: animation '%s' has no delay, skipped", path, name);
        return std::nullopt;
    }

    ZQAnimate animate;
    animate.name = name;
    animate.delay = readDelay(delay, path, name);
    // The first <spriteFrame> and every sibling after it, whatever its name.
    for (const tinyxml2::XMLElement* frame = element->FirstChildElement("spriteFrame"); frame != nullptr;
         frame = frame->NextSiblingElement()) {
        const char* frameName = frame->GetText();
        if (frameName == nullptr || *frameName == '\0') {
            STAGE_LOG_WARN(kTag, "%s: animation '%s' has a frame without a name, skipped", path, name);
            continue;
        }
        animate.spriteFrames.emplace_back(frameName);
    }
    return animate;
}

}  // namespace

void AnimatePacker3::loadAnimations(const char* path) {
    if (path == nullptr) {
        STAGE_LOG_WARN(kTag, "no animation pack named");
        return;
    }
    stage::FileUtils& files = stage::FileUtils::get();
    // A missing file is reported by the file layer; an unreadable pack loads nothing.
    const std::string text = files.getStringFromFile(path);
    if (text.empty()) {
        // Keeps the missing file, which has its own report, from also being logged as an empty
        // pack.
        if (files.isFileExist(path)) STAGE_LOG_WARN(kTag, "%s: the animation pack is empty", path);
        return;
    }

    // Whitespace around a text is kept, so a frame name written on its own line inside its element
    // would carry the line break and match no cached frame.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        STAGE_LOG_WARN(kTag, "%s: not a readable animation pack (%s)", path, document.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) {
        STAGE_LOG_WARN(kTag, "%s: the animation pack has no root element", path);
        return;
    }

    // The order of these four calls matters: both lists must be filled before they are used, and
    // the sheets must be in the frame cache before registerAnimations looks up their frames.
    readSheetNames(root, path);
    readAnimations(root, path);
    loadSheets(path);
    registerAnimations(path);
    // Cleared so that a second load with the same packer does not load and register this pack's
    // entries again.
    plists.clear();
    animates.clear();
}

void AnimatePacker3::readSheetNames(const tinyxml2::XMLElement* root, const char* path) {
    // The sheet list is the root's first child element whatever its name, so it has to stand
    // before <animations> in the pack.
    const tinyxml2::XMLElement* sheets = root->FirstChildElement();
    if (sheets == nullptr) {
        STAGE_LOG_WARN(kTag, "%s: the animation pack lists no sprite sheets", path);
        return;
    }
    for (const tinyxml2::XMLElement* sheet = sheets->FirstChildElement(); sheet != nullptr;
         sheet = sheet->NextSiblingElement()) {
        const char* name = sheet->GetText();
        if (name == nullptr || *name == '\0') {
            STAGE_LOG_WARN(kTag, "%s: a sprite-sheet entry without a file name, skipped", path);
            continue;
        }
        plists.emplace_back(name);
    }
}

void AnimatePacker3::readAnimations(const tinyxml2::XMLElement* root, const char* path) {
    const tinyxml2::XMLElement* list = root->FirstChildElement("animations");
    if (list == nullptr) {
        STAGE_LOG_WARN(kTag, "%s: the animation pack has no <animations> element", path);
        return;
    }
    // From the first <animation> through every following sibling, whatever its name.
    for (const tinyxml2::XMLElement* element = list->FirstChildElement("animation"); element != nullptr;
         element = element->NextSiblingElement()) {
        std::optional<ZQAnimate> animate = readAnimate(element, path);
        // The description is moved into the list, which spares copying its frame names.
        if (animate) animates.push_back(std::move(*animate));
    }
}

void AnimatePacker3::loadSheets(const char* path) const {
    stage::FileUtils& files = stage::FileUtils::get();
    // Sheet names are resolved against the pack's path, so a pack can name its sheets relative to
    // itself.
    for (const std::string& plist : plists)
        stage::SpriteFrameCache::get().addSpriteFramesWithFile(files.fullPathFromRelativeFile(plist, path));
}

void AnimatePacker3::registerAnimations(const char* path) const {
    const stage::SpriteFrameCache& frameCache = stage::SpriteFrameCache::get();
    for (const ZQAnimate& animate : animates) {
        std::vector<stage::SpriteFrame*> frames;
        for (const std::string& frameName : animate.spriteFrames) {
            // The lookup covers the whole cache, so a frame that an earlier pack brought in is
            // found as well.
            stage::SpriteFrame* frame = frameCache.spriteFrameByName(frameName);
            if (frame == nullptr) {
                STAGE_LOG_WARN(kTag, "%s: animation '%s' names frame '%s' that no sheet brought, skipped",
                               path, animate.name.c_str(), frameName.c_str());
                continue;
            }
            // Skipped frames leave no gap: five names with one unknown, at a delay of 0.1, play as
            // four frames in 0.4 seconds.
            frames.push_back(frame);
        }
        // An animation left without frames stays out of the cache, so getAnimate reports its name
        // as unknown and returns null.
        if (frames.empty()) {
            STAGE_LOG_WARN(kTag, "%s: animation '%s' has no frame, not registered", path,
                           animate.name.c_str());
            continue;
        }
        stage::Animation* animation =
            stage::Animation::createWithSpriteFrames(frames, animate.delay, kPlayOnce);
        if (animation == nullptr) continue;
        stage::AnimationCache::get().addAnimation(animation, animate.name);
    }
}

// Reads the shared cache, not this packer's lists, so it also finds animations that another packer
// registered. Each successful lookup creates a new animate over the cached animation.
stage::Animate* AnimatePacker3::getAnimate(const char* name) {
    stage::Animation* animation = stage::AnimationCache::get().animationByName(name);
    if (animation == nullptr) {
        // The null name is replaced because passing a null pointer to %s is undefined.
        STAGE_LOG_WARN(kTag, "no animation named '%s'", name != nullptr ? name : "(null)");
        return nullptr;
    }
    return stage::Animate::create(animation);
}
