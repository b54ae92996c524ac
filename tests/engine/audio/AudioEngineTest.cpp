/*
 * Exercises the audio engine through its public calls: one background track, many effects known by
 * handle, volumes, a request log and a listener for music changes. Time moves only when a test
 * calls play() or update(), so positions and effect ends can be worked out from the frames played.
 * The fixture registers the sound files and collects the music changes in a vector. Tests then
 * compare the engine's state with the log, which holds requests, and with that vector, which holds
 * real changes to the music.
 */
#include "stage/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stage/platform/FileUtils.h"
#include "support/FreshServices.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using Kind = AudioEngine::RecordKind;

class AudioEngineTest : public testing::FreshServices {
public:
    // The base set-up comes first, so that the files and the listener are registered on the
    // services the test will use. The file contents do not matter here: how long an effect lasts
    // is a setting of the engine.
    void SetUp() override {
        FreshServices::SetUp();
        for (const char* file :
             {"sound/menu.ogg", "sound/BGM05.ogg", "sound/sfx-touch.ogg", "sound/break.ogg"})
            FileUtils::get().addVirtualFile(file, "clip");
        // The listener writes into this fixture, so it must not be called after the fixture is
        // gone.
        audio().setMusicListener(
            [this](const AudioEngine::Record& change) { musicChanges.push_back(change); });
    }

    static AudioEngine& audio() { return AudioEngine::get(); }
    // Advances in frames of 1/70 s, as the host does.
    static void play(double seconds) {
        // Rounding to the nearest frame keeps a product such as 0.9 * 70, which may fall just
        // below 63, from losing a frame. Lengths that are not whole frames are rounded too.
        const int frames = static_cast<int>(std::lround(seconds * 70));
        for (int i = 0; i < frames; ++i)
            audio().update(1.0f / 70);
    }

    // As a member it exists before SetUp runs, so problems logged during set-up are captured as
    // well.
    testing::LogCapture log;
    std::vector<AudioEngine::Record> musicChanges;
};

TEST_F(AudioEngineTest, playingMusicReplacesTheTrackAndRestartsIt) {
    audio().playBackgroundMusic("sound/BGM05.ogg", true);
    play(2);
    audio().playBackgroundMusic("sound/menu.ogg", false);
    EXPECT_EQ(audio().getBackgroundMusic(), "sound/menu.ogg");
    EXPECT_FALSE(audio().isBackgroundMusicLooping());
    EXPECT_DOUBLE_EQ(audio().getBackgroundMusicPosition(), 0.0);

    play(1);
    audio().playBackgroundMusic("sound/menu.ogg", true);  // the same file starts over
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isBackgroundMusicLooping());
    EXPECT_DOUBLE_EQ(audio().getBackgroundMusicPosition(), 0.0);

    // One change for each play request: replacing a track that is still playing does not report a
    // separate stop.
    ASSERT_EQ(musicChanges.size(), 3u);
    EXPECT_EQ(musicChanges[0].file, "sound/BGM05.ogg");
    EXPECT_TRUE(musicChanges[0].loop);
    EXPECT_EQ(musicChanges[1].file, "sound/menu.ogg");
    EXPECT_FALSE(musicChanges[1].loop);
}

TEST_F(AudioEngineTest, pausedMusicResumesWhereItStopped) {
    audio().playBackgroundMusic("sound/menu.ogg", true);
    play(2);
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());

    play(5);  // the activity is in the background
    // The five seconds played while paused must not count. The tolerance allows for the rounding
    // that builds up over 140 added steps of 1/70 s.
    EXPECT_NEAR(audio().getBackgroundMusicPosition(), 2.0, 1e-4);

    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getBackgroundMusic(), "sound/menu.ogg");
    play(1);
    EXPECT_NEAR(audio().getBackgroundMusicPosition(), 3.0, 1e-4);
}

// Six requests are made: pause, resume, play, resume, stop, resume. The play and the stop alter
// the music; the other four find nothing to act on, yet are still logged.
TEST_F(AudioEngineTest, pauseAndResumeWithoutATrackChangeNothing) {
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    audio().playBackgroundMusic("sound/menu.ogg", true);
    audio().resumeBackgroundMusic();  // not paused: nothing to resume
    audio().stopBackgroundMusic();
    audio().resumeBackgroundMusic();  // a stopped track does not come back
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getBackgroundMusic(), "");

    // Every request is in the log; only the two real changes reached the listener.
    EXPECT_EQ(audio().getLog().size(), 6u);
    ASSERT_EQ(musicChanges.size(), 2u);
    EXPECT_EQ(musicChanges[0].kind, Kind::PlayMusic);
    EXPECT_EQ(musicChanges[1].kind, Kind::StopMusic);
    EXPECT_EQ(musicChanges[1].file, "sound/menu.ogg");
}

// Stopping must not unload the clip. With the virtual files cleared, the second play can succeed
// only from data already loaded, and a failed load would show up among the logged problems.
TEST_F(AudioEngineTest, stoppedMusicKeepsItsData) {
    audio().preloadBackgroundMusic("sound/menu.ogg");
    audio().playBackgroundMusic("sound/menu.ogg", true);
    audio().stopBackgroundMusic();
    FileUtils::get().clearVirtualFiles();  // the file is gone, the loaded data is not

    audio().playBackgroundMusic("sound/menu.ogg", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(log.problems().empty());
}

TEST_F(AudioEngineTest, missingFilesAreSilentAndLoggedOncePerPath) {
    audio().playBackgroundMusic("sound/menu.ogg", true);
    audio().playBackgroundMusic("sound/none.ogg", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "the old track must not go on under a missing one";
    EXPECT_EQ(audio().getBackgroundMusic(), "");

    // Handle 0 means that nothing was started. The path already failed as music, so asking for it
    // as an effect adds no second message: four failed requests over two paths leave two problems.
    EXPECT_EQ(audio().playEffect("sound/none.ogg"), 0u);
    audio().preloadEffect("sound/gone.ogg");
    EXPECT_EQ(audio().playEffect("sound/gone.ogg"), 0u);
    EXPECT_EQ(audio().getActiveEffectCount(), 0u);

    ASSERT_EQ(log.problems().size(), 2u);
    EXPECT_NE(log.problems()[0].text.find("sound/none.ogg"), std::string::npos);
    EXPECT_NE(log.problems()[1].text.find("sound/gone.ogg"), std::string::npos);
}

// The first call leaves out the optional arguments and so pins the defaults: no loop, pitch 1, pan
// 0, gain 1. The second gives a different value for each, in the order loop, pitch, pan, gain, so
// swapped arguments would be noticed. Effects do not reach the music listener.
TEST_F(AudioEngineTest, effectsGetDistinctHandlesAndTheirSettingsAreRecorded) {
    const unsigned first = audio().playEffect("sound/break.ogg");
    const unsigned second = audio().playEffect("sound/break.ogg", true, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio().isEffectPlaying(first));
    EXPECT_TRUE(audio().isEffectPlaying(second));

    const auto& records = audio().getLog();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, Kind::PlayEffect);
    EXPECT_EQ(records[0].handle, first);
    EXPECT_FALSE(records[0].loop);
    EXPECT_EQ(records[0].pitch, 1.0f);
    EXPECT_EQ(records[0].pan, 0.0f);
    EXPECT_EQ(records[0].gain, 1.0f);
    EXPECT_EQ(records[1].handle, second);
    EXPECT_TRUE(records[1].loop);
    EXPECT_EQ(records[1].pitch, 1.5f);
    EXPECT_EQ(records[1].pan, -0.5f);
    EXPECT_EQ(records[1].gain, 0.25f);
    EXPECT_TRUE(musicChanges.empty());
}

// With the default length of one second, the effect is alive after 63 frames (0.9 s) and over
// after 77 (1.1 s). The checks keep away from the exact end, where float rounding could decide the
// result.
TEST_F(AudioEngineTest, aPlayOnceEffectEndsAfterItsLengthAndALoopingOneNever) {
    const unsigned once = audio().playEffect("sound/break.ogg");
    const unsigned looping = audio().playEffect("sound/sfx-touch.ogg", true);
    play(0.9);
    EXPECT_TRUE(audio().isEffectPlaying(once));
    play(0.2);
    EXPECT_FALSE(audio().isEffectPlaying(once));
    play(30);
    EXPECT_TRUE(audio().isEffectPlaying(looping));
    EXPECT_EQ(audio().getActiveEffectCount(), 1u);
}

TEST_F(AudioEngineTest, theEffectLengthIsSettable) {
    audio().setEffectSeconds(0.25f);
    const unsigned handle = audio().playEffect("sound/break.ogg");
    play(0.3);
    EXPECT_FALSE(audio().isEffectPlaying(handle));
}

TEST_F(AudioEngineTest, stoppingEffects) {
    const unsigned a = audio().playEffect("sound/break.ogg", true);
    const unsigned b = audio().playEffect("sound/sfx-touch.ogg", true);
    const unsigned c = audio().playEffect("sound/sfx-touch.ogg");
    audio().stopEffect(b);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_FALSE(audio().isEffectPlaying(b));
    EXPECT_TRUE(audio().isEffectPlaying(c));

    // The log grows with such calls too, but no other effect may be affected by them.
    audio().stopEffect(b);  // twice, and handles that never played, are harmless
    audio().stopEffect(0);
    audio().stopEffect(999);
    audio().stopAllEffects();
    EXPECT_EQ(audio().getActiveEffectCount(), 0u);
    EXPECT_EQ(audio().getLog().back().kind, Kind::StopAllEffects);
}

// The first effect has run 1.1 s when the pause comes, the second 0.5 s. The ten paused seconds
// count for nothing, so after resuming the second is still alive at 0.9 s and over at 1.1 s.
// Resuming must skip the effect that had already ended.
TEST_F(AudioEngineTest, pausedEffectsHoldTheirTimeAndEndedOnesAreNotReplayed) {
    const unsigned ending = audio().playEffect("sound/break.ogg");
    play(0.6);
    const unsigned later = audio().playEffect("sound/sfx-touch.ogg");
    const unsigned looping = audio().playEffect("sound/sfx-touch.ogg", true);
    play(0.5);  // `ending` is over
    audio().pauseAllEffects();
    EXPECT_TRUE(audio().isEffectPaused(later));
    EXPECT_TRUE(audio().isEffectPaused(looping));
    play(10);

    audio().resumeAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(ending));
    EXPECT_FALSE(audio().isEffectPaused(ending));
    EXPECT_TRUE(audio().isEffectPlaying(later));
    EXPECT_TRUE(audio().isEffectPlaying(looping));

    play(0.4);  // `later` had 0.5 s of its second left when paused
    EXPECT_TRUE(audio().isEffectPlaying(later));
    play(0.2);
    EXPECT_FALSE(audio().isEffectPlaying(later));
    EXPECT_TRUE(audio().isEffectPlaying(looping));
}

// Music and effects have separate pause states; pausing one group must leave the other playing.
TEST_F(AudioEngineTest, effectsPlayOnWhileMusicIsPausedAndTheOtherWayRound) {
    audio().playBackgroundMusic("sound/menu.ogg", true);
    const unsigned effect = audio().playEffect("sound/break.ogg", true);
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isEffectPlaying(effect));
    audio().resumeBackgroundMusic();
    audio().pauseAllEffects();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, volumesAreClampedToTheUnitRange) {
    struct Case {
        float given;
        float kept;
    };
    const Case cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {1.7f, 1.0f},
                          {0.0f, 0.0f}, {1.0f, 1.0f},  {NAN, 1.0f} /* ignored: the previous value stays */};
    for (const Case& c : cases) {
        // Both volumes go back to 1 before each case, so a result cannot be left over from the
        // case before, and the NaN case has a known previous value to keep.
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        audio().setBackgroundMusicVolume(c.given);
        audio().setEffectsVolume(c.given);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(audio().getEffectsVolume(), c.kept) << c.given;
    }
    EXPECT_EQ(audio().getLog().back().kind, Kind::EffectVolume);
}

// A volume of 0 mutes the track but does not pause it, so the position still advances and sound
// can return at the right place.
TEST_F(AudioEngineTest, silentMusicKeepsRunning) {
    audio().setBackgroundMusicVolume(0);
    audio().playBackgroundMusic("sound/menu.ogg", true);
    play(1);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_NEAR(audio().getBackgroundMusicPosition(), 1.0, 1e-4);
}

TEST_F(AudioEngineTest, badTimeStepsAreIgnored) {
    audio().playBackgroundMusic("sound/menu.ogg", true);
    const unsigned effect = audio().playEffect("sound/break.ogg");
    // Each of these would do lasting harm if added to the clock: a negative step moves the
    // position back, NaN makes every later sum NaN, and infinity would end the effect at once.
    for (float step : {-5.0f, NAN, INFINITY})
        audio().update(step);
    EXPECT_DOUBLE_EQ(audio().getBackgroundMusicPosition(), 0.0);
    EXPECT_TRUE(audio().isEffectPlaying(effect));
}

// The listener calls back into the engine while the play request is still being handled, and the
// play must not set the track going again afterwards. The stop is itself reported to the listener;
// testing the kind keeps that second call from asking for another stop.
TEST_F(AudioEngineTest, aListenerMayMakeRequestsItself) {
    audio().setMusicListener([](const AudioEngine::Record& change) {
        if (change.kind == Kind::PlayMusic && change.file == "sound/menu.ogg")
            AudioEngine::get().stopBackgroundMusic();
    });
    audio().playBackgroundMusic("sound/menu.ogg", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, theLogKeepsOnlyTheNewestRecords) {
    for (std::size_t i = 0; i < AudioEngine::kMaxRecords + 5; ++i)
        audio().playEffect("sound/break.ogg");
    EXPECT_EQ(audio().getLog().size(), AudioEngine::kMaxRecords);
    // Handles count up from 1, so the last effect has the number of effects played. Finding it at
    // the back shows that the five records dropped were the oldest ones.
    EXPECT_EQ(audio().getLog().back().handle, AudioEngine::kMaxRecords + 5);
}

// Volume, music, effects and log are all changed first, so that a part left out of the reset would
// be seen. audio() fetches the engine on each call, so the checks do not hold on to a reference
// from before it.
TEST_F(AudioEngineTest, resetReturnsToTheStartUpState) {
    audio().setEffectsVolume(0.3f);
    audio().playBackgroundMusic("sound/menu.ogg", true);
    audio().playEffect("sound/break.ogg", true);
    AudioEngine::reset();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getActiveEffectCount(), 0u);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(audio().getLog().empty());
}

}  // namespace
}  // namespace stage
