/*
 * Maps resolved paths to textures and owns one reference to each entry. `addImage` looks up the
 * key first and loads only on a miss; the removal methods take an entry out of the map and give
 * that one reference back. A texture retained elsewhere therefore outlives its entry, and a later
 * `addImage` for its file loads a second one.
 */
#include "stage/media/TextureCache.h"

#include <filesystem>
#include <new>
#include <utility>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace stage {

TextureCache& TextureCache::get() {
    return LazySingleton<TextureCache>::get();
}

void TextureCache::reset() {
    get().removeAllTextures();
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

// Normalizing lets different spellings share an entry: "a/../b.png" and "b.png" get the same key.
// It works on the text alone, so symbolic links are not followed.
std::string TextureCache::keyFor(const std::string& file) {
    return std::filesystem::path(FileUtils::get().fullPathForFilename(file))
        .lexically_normal()
        .generic_string();
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) {
        STAGE_LOG_ERROR("texture", "cannot add a texture without a file name");
        return nullptr;
    }
    const std::string key = keyFor(file);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;

    // Not autoreleased: the cache owns the creator's reference, so a texture
    // nobody else retained is unused at once rather than after a frame.
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr) return nullptr;
    // A failed load stores nothing, so the next call for this file tries again.
    if (!texture->init(ImageLoader::loadFromFile(file), key)) {
        delete texture;
        return nullptr;
    }
    textures_.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    if (file.empty()) return nullptr;
    auto it = textures_.find(keyFor(file));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& file) {
    if (file.empty()) return;
    auto it = textures_.find(keyFor(file));
    if (it == textures_.end()) return;
    // The pointer is saved first because erasing the entry invalidates `it`.
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (texture == nullptr) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second != texture) continue;
        textures_.erase(it);
        texture->release();
        return;
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference; anything above means another holder.
        if (it->second->referenceCount() > 1) {
            ++it;
            continue;
        }
        it->second->release();
        it = textures_.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the first release, so it holds no pointer to a texture being
    // destroyed.
    std::map<std::string, Texture2D*> gone;
    gone.swap(textures_);
    for (auto& entry : gone)
        entry.second->release();
}

}  // namespace stage
