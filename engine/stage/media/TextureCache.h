#pragma once
// Loads each picture once and shares it: the cache keeps a reference to every
// texture it made, keyed by the file's resolved path. A texture that nothing but
// the cache holds any more is "unused" and goes with `removeUnusedTextures`.

#include <map>
#include <string>

#include "stage/media/Texture2D.h"

namespace stage {

template <class T>
class LazySingleton;

class TextureCache {
    // The one instance is made by the form.
    friend class LazySingleton<TextureCache>;

public:
    static TextureCache& get();
    // Drops every texture (tests, and a fresh start of the engine).
    static void reset();

    // The cached texture, or a new one read through the image loader; null
    // (logged) when the file cannot be read or decoded. The pointer is borrowed:
    // retain it to keep it past the next removal of unused textures.
    Texture2D* addImage(const std::string& file);
    // Null when the file has not been loaded.
    Texture2D* getTextureForKey(const std::string& file) const;

    void removeTextureForKey(const std::string& file);
    void removeTexture(Texture2D* texture);
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

private:
    TextureCache() = default;
    static std::string keyFor(const std::string& file);

    std::map<std::string, Texture2D*> textures_;
};

}  // namespace stage
