#include "hud/ZQGuideLayer.h"

#include "world/KXGameMediator.h"

ZQGuideLayer* ZQGuideLayer::create() {
    return stage::createObject<ZQGuideLayer>();
}

void ZQGuideLayer::onExit() {
    KXGameMediator* registry = KXGameMediator::sharedMediator();
    // Another overlay may have taken the entry since (the lobby's, a new run's).
    if (registry->getGuideLayer() == this) registry->setGuideLayer(nullptr);
    stage::Layer::onExit();
}
