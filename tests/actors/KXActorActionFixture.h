#pragma once
// The hero's actions in a quiet run (the hero's fixture: first-run levels, an
// empty stopped level): a hero standing on a floor at his running line, and what
// the actions' tests read of the run (sounds and music that reached the audio
// engine, the effect layer's labels, the map's shots, the saved task progress).

#include <string>
#include <vector>

#include "actors/KXActorFixture.h"
#include "app/AnimatePacker3.h"
#include "app/KXGameSoundFiles.h"
#include "app/Singleton.h"
#include "app/TaskKind.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "world/KXEffectLayer.h"

namespace heroacttest {

class KXActorActionFixture : public herotest::KXActorFixture {
protected:
    void SetUp() override {
        KXActorFixture::SetUp();
        // The animation packs the loading scene reads before any run.
        for (const char* pack : {"effect/effect_anima.xml", "effect/effect2_anima.xml", "box_anima.xml"})
            Singleton<AnimatePacker3>::getInstance()->loadAnimations(pack);
        startQuietRun();
        // The start boost and the map's own timers are out of the way.
        map()->extraSpeedCallBack();
    }

    // The hero on a floor at his running line, one frame later: running, on land,
    // both jumps his.
    KXBox* standingHero() {
        KXBox* floor = standOnFloor();
        frames(1);
        EXPECT_TRUE(hero()->getIsOnLand());
        return floor;
    }

    static const char* soundFile(int id) {
        for (const SoundFile& file : kSoundFiles)
            if (file.id == id) return file.path;
        return "";
    }

    // Plays of a SOUND_ID that reached the audio engine (the queue drains a frame later).
    static int soundPlays(int id) { return effectPlays(soundFile(id)); }

    static int musicPlays(const std::string& file, bool loop) {
        int plays = 0;
        for (const auto& record : stage::AudioEngine::get().getLog())
            plays += record.kind == stage::AudioEngine::RecordKind::PlayMusic && record.file == file &&
                     record.loop == loop;
        return plays;
    }

    // The map's shots of a kind, in list order.
    static std::vector<KXBox*> shotsOf(int kind) {
        std::vector<KXBox*> shots;
        for (KXBox* shot : *map()->getBulletArray())
            if (shot != nullptr && shot->getType() == kind) shots.push_back(shot);
        return shots;
    }

    // Today's task of a kind running at the hard target, so that steps count.
    static void runTask(int kind) {
        save(SAVE_TASK_KILL_PROGRESS + kind, 1);
        save(SAVE_TASK_KILL_DIFFICULTY + kind, TASK_HARD);
    }
    static int taskSteps(int kind) { return cached(SAVE_TASK_KILL_PROGRESS + kind) - 1; }

    // Steps frames until `done` holds, at most `seconds` of game clock; true when it held.
    template <class Done>
    bool framesUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 70) + 1; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
};

}  // namespace heroacttest
