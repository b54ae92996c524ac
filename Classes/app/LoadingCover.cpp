/*
 * Fills a cover node with its labels and runner, and changes the tip on request. Only the tip
 * label is essential: the runner and the "Loading..." label are left out when they cannot be made.
 * The caller keeps the returned label and passes it to showRandomTip for each new tip.
 */
#include "app/LoadingCover.h"

#include <cstdio>

#include "app/KXStaticData.h"
#include "stage/base/Log.h"
#include "stage/media/LabelTTF.h"
#include "stage/platform/GameRandom.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "stage/skeletal/ArmatureDataManager.h"

namespace {

constexpr const char* kTag = "loading";
constexpr stage::Color3B kYellow{255, 255, 0};
constexpr int kTipCount = 4;

void addRunningBoy(stage::Node* cover) {
    // Registers the data first, because the armature below is created from it by name.
    stage::ArmatureDataManager::get().addArmatureFileInfo("armature/boy_loading.ExportJson");
    stage::Armature* boy = stage::Armature::create("boy_loading");
    if (boy == nullptr) {
        // The cover still does its work; it only lacks its picture.
        STAGE_LOG_WARN(kTag, "no armature boy_loading; the loading cover shows no runner");
        return;
    }
    boy->setScale(0.3f);
    boy->getAnimation()->play("run");
    boy->setPosition(700, 50);
    cover->addChild(boy);
}

}  // namespace

stage::LabelTTF* fillLoadingCover(stage::Node* cover) {
    stage::LabelTTF* tipLabel = stage::LabelTTF::create("", "arial", 25);
    // Nothing has been added yet, so a failure leaves the cover as it was.
    if (tipLabel == nullptr) return nullptr;
    tipLabel->setPosition(400, 50);
    cover->addChild(tipLabel);
    showRandomTip(tipLabel);

    addRunningBoy(cover);

    if (stage::LabelTTF* loading = stage::LabelTTF::create("Loading...", "arial", 15)) {
        loading->setPosition(710, 30);
        loading->setColor(kYellow);
        cover->addChild(loading);
    }
    return tipLabel;
}

void showRandomTip(stage::LabelTTF* label) {
    if (label == nullptr) return;
    // The remainder is 0 to 3 and the keys count from 1: a draw of 7 gives 3, hence "tip4".
    const long n = stage::GameRandom::get().next() % kTipCount;
    char key[16];
    std::snprintf(key, sizeof key, "tip%ld", n + 1);
    // A key missing from the text table shows no tip rather than a stale one.
    label->setString(KXStaticData::sharedStaticData()->getLabelText(key));
    label->setColor(kYellow);
}
