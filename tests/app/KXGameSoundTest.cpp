#include "app/KXGameSound.h"

#include <string>
#include <vector>

#include "app/KXSoundPlayer.h"
#include "stage/audio/AudioEngine.h"
#include "support/AppWidgetFixture.h"

namespace {

using stage::AudioEngine;
using Kind = AudioEngine::RecordKind;

class KXGameSoundTest : public apptest::AppWidgetFixture {
protected:
    static std::vector<AudioEngine::Record> records(Kind kind) {
        std::vector<AudioEngine::Record> found;
        for (const AudioEngine::Record& record : AudioEngine::get().getLog())
            if (record.kind == kind) found.push_back(record);
        return found;
    }
};

TEST_F(KXGameSoundTest, PreloadsTheDefaultMusicThenEveryFileOfTheTable) {
    KXGameSound::sharedEngine();

    const auto music = records(Kind::PreloadMusic);
    ASSERT_EQ(music.size(), 8u);
    EXPECT_EQ(music[0].file, "sound/BGM05.ogg");
    EXPECT_EQ(music[1].file, "sound/2014.ogg");
    EXPECT_EQ(music[7].file, "sound/2021.ogg");
    const auto effects = records(Kind::PreloadEffect);
    ASSERT_EQ(effects.size(), 54u);  // ids 9..62
    EXPECT_EQ(effects.front().file, "sound/eat_prop.ogg");
    EXPECT_EQ(effects[SOUND_SKILL_STAR - 9].file, "sound/skill_star.mp3");
    EXPECT_EQ(effects.back().file, "sound/zhandoushengli.mp3");
}

// Every counter starts at 0 when the singleton is made, so the first 200 ms of
// game clock are silent for queued sounds (the story's menu music at a first start).
TEST_F(KXGameSoundTest, QueuedSoundsOfTheFirst200MillisecondsAreDropped) {
    KXGameSound* sound = KXGameSound::sharedEngine();
    AudioEngine::get().clearLog();

    sound->playEffectById(SOUND_MUSIC_MENU, false, false);
    sound->playEffectById(SOUND_BREAK, false, false);
    sound->playSoundInArray(0.1f);
    sound->playSoundInArray(0.05f);
    EXPECT_TRUE(records(Kind::PlayMusic).empty());
    EXPECT_TRUE(playedEffects().empty());

    sound->playEffectById(SOUND_BREAK, false, false);
    sound->playSoundInArray(0.05f);  // 200 ms since the singleton was made
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/break.ogg"});
}

TEST_F(KXGameSoundTest, OneIdPlaysAtMostOncePer200Milliseconds) {
    KXGameSound* sound = warmSound();

    for (int i = 0; i < 20; ++i)
        sound->playEffectById(SOUND_BREAK, false, false);
    sound->playSoundInArray(0.01f);
    EXPECT_EQ(playedEffects().size(), 1u);

    sound->playEffectById(SOUND_BREAK, false, false);
    sound->playSoundInArray(0.1f);  // 100 ms after the play: dropped
    EXPECT_EQ(playedEffects().size(), 1u);

    sound->playSoundInArray(0.05f);  // nothing is kept for later frames
    EXPECT_EQ(playedEffects().size(), 1u);

    sound->playEffectById(SOUND_BREAK, false, false);
    sound->playSoundInArray(0.05f);  // 200 ms after the play
    const auto played = records(Kind::PlayEffect);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].file, "sound/break.ogg");
    EXPECT_FALSE(played[1].loop);
    EXPECT_EQ(played[1].pitch, 1.0f);
    EXPECT_EQ(played[1].pan, 0.0f);
    EXPECT_EQ(played[1].gain, 1.0f);
}

TEST_F(KXGameSoundTest, AtMostSixStartPerFrameLowestIdsFirstAndTheRestAreDropped) {
    KXGameSound* sound = warmSound();

    for (int id : {SOUND_VICTORY, SOUND_BATTLE_WIN, SOUND_TOUCH, SOUND_ICE_BOLT, SOUND_EAT_PROP, SOUND_HIT,
                   SOUND_SUCCESS_BUY, SOUND_BREAK})
        sound->playEffectById(id, false, false);
    sound->playSoundInArray(0.01f);

    EXPECT_EQ(playedEffects(),
              (std::vector<std::string>{"sound/eat_prop.ogg", "sound/break.ogg", "sound/sfx-touch.ogg",
                                        "sound/sfx_hit.ogg", "sound/IceBolt_a.ogg", "sound/successbuy.ogg"}));

    sound->playSoundInArray(0.5f);
    EXPECT_EQ(playedEffects().size(), 6u);  // the two beyond the sixth are not delayed

    // The frame count starts afresh: both can play in the next frame that asks.
    sound->playEffectById(SOUND_BATTLE_WIN, false, false);
    sound->playEffectById(SOUND_VICTORY, false, false);
    sound->playSoundInArray(0.01f);
    EXPECT_EQ(playedEffects().size(), 8u);
}

TEST_F(KXGameSoundTest, LoopingMusicStartsAtOnceAndLeavesTheQueueCounterAlone) {
    KXGameSound* sound = warmSound();

    sound->playEffectById(SOUND_MUSIC_CITY, true, false);
    auto music = records(Kind::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sound/bgm_city1.mp3");
    EXPECT_TRUE(music[0].loop);

    // Its counter was not reset, so a queued play of the same id is not too early.
    sound->playEffectById(SOUND_MUSIC_CITY, false, false);
    sound->playSoundInArray(0.01f);
    music = records(Kind::PlayMusic);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1].file, "sound/bgm_city1.mp3");
    EXPECT_FALSE(music[1].loop);  // through the queue: once, not looping
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(KXGameSoundTest, ImmediateEffectsBypassTheQueue) {
    KXGameSound* sound = KXGameSound::sharedEngine();
    AudioEngine::get().clearLog();

    EXPECT_GT(sound->playEffectById(SOUND_ENGINE, true, false), 0u);
    EXPECT_GT(sound->playEffectById(SOUND_HIT, false, true), 0u);
    const auto played = records(Kind::PlayEffect);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0].loop);
    EXPECT_FALSE(played[1].loop);
}

TEST_F(KXGameSoundTest, StoppingEffectsKeepsTheQueue) {
    KXGameSound* sound = warmSound();

    sound->playEffectById(SOUND_HIT, false, false);
    sound->stopAllEffects();
    sound->playSoundInArray(0.01f);

    EXPECT_EQ(records(Kind::StopAllEffects).size(), 1u);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/sfx_hit.ogg"});
}

TEST_F(KXGameSoundTest, DefaultMusicVolumesAndStop) {
    KXGameSound* sound = KXGameSound::sharedEngine();

    sound->playBackgroundMusic();
    EXPECT_EQ(AudioEngine::get().getBackgroundMusic(), "sound/BGM05.ogg");
    EXPECT_TRUE(AudioEngine::get().isBackgroundMusicLooping());

    sound->setSoundVolume(0.4f);
    sound->setMusicVolume(0);
    EXPECT_EQ(AudioEngine::get().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(AudioEngine::get().getEffectsVolume(), 0.4f);
    EXPECT_EQ(AudioEngine::get().getBackgroundMusic(), "sound/BGM05.ogg");  // silent, still running

    sound->stopBackgroundMusic();
    EXPECT_EQ(AudioEngine::get().getBackgroundMusic(), "");
}

TEST_F(KXGameSoundTest, IdsWithoutAFileAreLoggedAndIgnored) {
    KXGameSound* sound = warmSound();

    for (int id : {-1, 0, 8, 63, 1000}) {
        sound->playEffectById(id, false, false);
        sound->playEffectById(id, true, true);
    }
    sound->playSoundInArray(0.01f);

    EXPECT_TRUE(AudioEngine::get().getLog().empty());
    EXPECT_TRUE(logged("sound id 63 is outside 0..62"));
    EXPECT_TRUE(logged("sound id 8 has no file"));
}

// The player drains once a frame with the frame's game-clock time, so the 200 ms
// gap follows the game clock, not real time.
TEST_F(KXGameSoundTest, ThePlayerDrainsTheQueueOnTheGameClock) {
    KXGameSound* sound = KXGameSound::sharedEngine();
    stage::Scene* scene = stage::Scene::create();
    sound->initPlayer(scene);
    runScene(scene);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getLocalZOrder(), -1000);

    director().getScheduler().setTimeScale(2.0f);
    stepFrames(3, 0.05f);  // past the first 200 ms of game clock
    AudioEngine::get().clearLog();

    for (int frame = 0; frame < 10; ++frame) {
        sound->playEffectById(SOUND_HIT, false, false);
        stepFrames(1, 0.05f);  // 100 ms of game clock a frame
    }
    EXPECT_EQ(playedEffects().size(), 5u);
}

}  // namespace
