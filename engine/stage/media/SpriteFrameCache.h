#pragma once
// Every sprite frame known by name: the frames of the sheet lists the game
// loaded, and frames added one by one (the armature runtime's). Each frame
// remembers which list brought it, so one list's frames can be dropped while the
// others stay; sprites and animations that hold a dropped frame keep it alive.

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/media/SpriteFrame.h"

namespace stage {

template <class T>
class LazySingleton;

class PlistValue;

class SpriteFrameCache {
    // The one instance is made by the form.
    friend class LazySingleton<SpriteFrameCache>;

public:
    static SpriteFrameCache& get();
    // Forgets every frame and every list (tests, and a fresh start of the engine).
    static void reset();

    // Reads a sheet list; its texture is the one named in its metadata, relative
    // to the list's folder (the list's own name with ".png" when it names none).
    // Loading a list again replaces its frames. A missing picture is logged and
    // the frames are kept without a texture, so sizes and layout stay right.
    // False (logged) when the list cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture given as an asset name.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Drops the frames this list brought (a frame another list or `addSpriteFrame`
    // has replaced since belongs to that one now and stays).
    void removeSpriteFramesFromFile(const std::string& plist);

    // A later frame of the same name replaces the earlier one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    // Null for a missing, null or empty name; the frame is borrowed from the cache.
    SpriteFrame* spriteFrameByName(const char* name) const;
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;

    struct Entry {
        RefPtr<SpriteFrame> frame;
        // The key of the list that brought the frame; "" when added by hand.
        std::string list;
    };

    bool addFramesOfList(const std::string& plist, const PlistValue& root, Texture2D* texture);
    void addFrame(SpriteFrame* frame, const std::string& name, const std::string& list);

    // Every frame a name was given, the latest last: a name that two loaded lists
    // share keeps the earlier list's frame when the later list is removed.
    std::unordered_map<std::string, std::vector<Entry>> frames_;
    std::set<std::string> lists_;
};

}  // namespace stage
