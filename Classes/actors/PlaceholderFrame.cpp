/*
 * Looks up the shared frame in the sprite frame cache and logs a miss under the caller's names;
 * the null still goes back, so createFigureOnFrame makes no figure.
 */
#include "actors/PlaceholderFrame.h"

#include "stage/base/Log.h"
#include "stage/media/SpriteFrameCache.h"

stage::SpriteFrame* placeholderFrame(const char* file, const char* function) {
    stage::SpriteFrame* frame = stage::SpriteFrameCache::get().spriteFrameByName(kPlaceholderFrameName);
    if (frame == nullptr)
        STAGE_LOG_ERROR("actors", "Invalid spriteFrameName: %s (%s, %s)", kPlaceholderFrameName, file,
                        function);
    return frame;
}
