/*
 * Loads sheet lists into a store of frames by name and answers lookups from it. Loading parses the
 * property list, settles on a texture, and hands both to addFramesOfList, which drops what the
 * same list brought before and adds an entry per readable frame. Names and lists are tracked
 * separately: frames_ maps a name to a stack of entries tagged with their list's key, and lists_
 * holds the keys of the loaded lists. Loading, querying and removing all build that key with
 * listKey, so they must go on sharing it.
 */
#include "stage/media/SpriteFrameCache.h"

#include <filesystem>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/PropertyList.h"

namespace stage {

namespace {

constexpr const char* kTag = "sprite";

// Resolves the name to its full path and folds "." and ".." parts, so "ui/./a.plist" and
// "ui/a.plist" under the same folder count as one list.
std::string listKey(const std::string& plist) {
    return std::filesystem::path(FileUtils::get().fullPathForFilename(plist))
        .lexically_normal()
        .generic_string();
}

// The sheet's own picture: named in its metadata relative to the list, or the
// list's name with the picture extension.
std::string textureNameOf(const std::string& plist, const PlistValue& root) {
    if (const PlistValue* metadata = root.find("metadata")) {
        if (const PlistValue* name = metadata->find("textureFileName"); name && !name->asString().empty())
            return FileUtils::get().fullPathFromRelativeFile(name->asString(), plist);
    }
    // Without a usable name in the metadata, "ui/a.plist" gives "ui/a.png".
    return std::filesystem::path(plist).replace_extension(".png").generic_string();
}

// The first of the keys present (the newer list formats renamed them).
const PlistValue* findEither(const PlistValue& dict, const char* key, const char* otherKey) {
    if (const PlistValue* value = dict.find(key)) return value;
    return dict.find(otherKey);
}

// Only the rectangle is required. A missing offset becomes zero, a missing rotation flag means
// upright, and a missing source size falls back to the rectangle's own size, as for an untrimmed
// picture.
SpriteFrame* frameFromEntry(const PlistValue& entry, Texture2D* texture) {
    const PlistValue* rectText = findEither(entry, "frame", "textureRect");
    if (rectText == nullptr) return nullptr;
    const Rect rect = parsePlistRect(rectText->asString());
    const PlistValue* offsetText = findEither(entry, "offset", "spriteOffset");
    const PlistValue* rotatedFlag = findEither(entry, "rotated", "textureRotated");
    const PlistValue* sizeText = findEither(entry, "sourceSize", "spriteSourceSize");
    const Vec2 offset = offsetText ? parsePlistPoint(offsetText->asString()) : Vec2();
    const bool rotated = rotatedFlag && rotatedFlag->asBool();
    const Size original = sizeText ? parsePlistSize(sizeText->asString()) : rect.size;
    return SpriteFrame::create(texture, rect, rotated, offset, original);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::get() {
    return LazySingleton<SpriteFrameCache>::get();
}

void SpriteFrameCache::reset() {
    get().frames_.clear();
    get().lists_.clear();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // A list that cannot be read returns before the cache is touched, so frames from an earlier
    // load of it stay in place.
    std::optional<PlistValue> root = loadPropertyList(plist);
    if (!root) {
        STAGE_LOG_ERROR(kTag, "sheet list '%s' could not be read", plist.c_str());
        return false;
    }
    const std::string textureFile = textureNameOf(plist, *root);
    Texture2D* texture = TextureCache::get().addImage(textureFile);
    if (texture == nullptr)
        STAGE_LOG_WARN(kTag, "sheet list '%s': picture '%s' missing, frames kept without it", plist.c_str(),
                       textureFile.c_str());
    return addFramesOfList(plist, *root, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::optional<PlistValue> root = loadPropertyList(plist);
    if (!root) {
        STAGE_LOG_ERROR(kTag, "sheet list '%s' could not be read", plist.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::get().addImage(textureFile);
    if (texture == nullptr)
        STAGE_LOG_WARN(kTag, "sheet list '%s': picture '%s' missing, frames kept without it", plist.c_str(),
                       textureFile.c_str());
    return addFramesOfList(plist, *root, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::optional<PlistValue> root = loadPropertyList(plist);
    if (!root) {
        STAGE_LOG_ERROR(kTag, "sheet list '%s' could not be read", plist.c_str());
        return false;
    }
    return addFramesOfList(plist, *root, texture);
}

bool SpriteFrameCache::addFramesOfList(const std::string& plist, const PlistValue& root, Texture2D* texture) {
    const PlistValue* frames = root.find("frames");
    if (frames == nullptr || !frames->isDict()) {
        STAGE_LOG_ERROR(kTag, "sheet list '%s' has no frames dictionary", plist.c_str());
        return false;
    }
    const std::string key = listKey(plist);
    // The old frames go first, so names that the list no longer contains disappear as well. The
    // key must be inserted after this call, because the removal erases it from lists_; in the
    // other order the list would count as not loaded and its frames could not be dropped later.
    removeSpriteFramesFromFile(plist);
    lists_.insert(key);
    for (std::size_t i = 0; i < frames->keys().size(); ++i) {
        const std::string& name = frames->keys()[i];
        SpriteFrame* frame = frameFromEntry(frames->items()[i], texture);
        if (frame == nullptr) {
            STAGE_LOG_WARN(kTag, "sheet list '%s': frame '%s' is malformed, skipped", plist.c_str(),
                           name.c_str());
            continue;
        }
        addFrame(frame, name, key);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return lists_.count(listKey(plist)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string key = listKey(plist);
    // A list that is not loaded ends here without a walk over the names. For a loaded one, each
    // name loses just the entries tagged with this key.
    if (lists_.erase(key) == 0) return;
    for (auto it = frames_.begin(); it != frames_.end();) {
        std::erase_if(it->second, [&](const Entry& entry) { return entry.list == key; });
        // A name whose last entry has gone is erased too, since getSpriteFrameCount counts the
        // names in the map.
        if (it->second.empty())
            it = frames_.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || name.empty()) {
        STAGE_LOG_WARN(kTag, "a sprite frame needs a frame and a name; ignored");
        return;
    }
    addFrame(frame, name, "");
}

void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name, const std::string& list) {
    // A frame made by hand keeps a name it was given; a sheet's frames take theirs from the list.
    if (frame->getName().empty() || !list.empty()) frame->setName(name);
    std::vector<Entry>& entries = frames_[name];
    // A list (or the hand) that gives a name again replaces its own earlier frame.
    std::erase_if(entries, [&](const Entry& entry) { return entry.list == list; });
    // The newest entry goes to the back, where lookup takes it. If list A and then list B both
    // bring "coin", B's frame is shown; removing B uncovers A's again, while reloading A moves A's
    // to the back.
    entries.push_back(Entry{RefPtr<SpriteFrame>(frame), list});
}

// Drops the name's entries from all lists at once, so no earlier frame reappears. The lists still
// count as loaded.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    lists_.clear();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const char* name) const {
    // Null must be caught here, because building a std::string from a null pointer is undefined.
    if (name == nullptr || *name == '\0') return nullptr;
    return spriteFrameByName(std::string(name));
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = frames_.find(name);
    return it == frames_.end() || it->second.empty() ? nullptr : it->second.back().frame.get();
}

}  // namespace stage
