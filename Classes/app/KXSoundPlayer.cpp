/*
 * Once started, forwards every scheduled tick and its elapsed time to the shared sound service.
 */
#include "app/KXSoundPlayer.h"

#include "app/KXGameSound.h"

KXSoundPlayer* KXSoundPlayer::create() {
    return stage::createObject<KXSoundPlayer>();
}

void KXSoundPlayer::start() {
    schedule(&KXSoundPlayer::updateSound);
}

void KXSoundPlayer::updateSound(float dt) {
    KXGameSound::sharedEngine()->playSoundInArray(dt);
}
