#include "actors/KXNpc.h"

#include "actors/PlaceholderFrame.h"

KXNpc* KXNpc::createNpc(int type) {
    return createWithSpriteFrame(placeholderFrame(__FILE__, __func__), type);
}

KXNpc* KXNpc::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    return createFigureOnFrame<KXNpc>(frame, type);
}

bool KXNpc::init(stage::SpriteFrame* frame, int type) {
    Type = type;
    return initWithSpriteFrame(frame);
}
