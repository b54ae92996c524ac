#pragma once
// A seeded player for long runs of the real run world, called once before each
// frame. It plays what the stand-ins of the run interface cannot: touches (taps,
// holds, releases), the HUD buttons' calls, each only where the button could make
// it, shots of every kind through the level's addBullet (some bound to enemies,
// some of which then die at once), the end of a boss fight that lasts too long
// (its boss loses its hit points) and the start of super mode when the level has
// waited for it too long. It counts what the runs did: deaths, bosses beaten by
// type, shots, button calls.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "hud/KXGameHud.h"
#include "stage/core/Director.h"
#include "stage/core/TouchDispatcher.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace rundriver {

struct RunDriverOptions {
    std::uint32_t seed = 20260301;
    // Touches started per second, on average; half are taps, the others holds of up to 2 s.
    double touchesPerSecond = 3;
    // HUD button presses tried per second, on average.
    double buttonsPerSecond = 0.5;
    // Shots added per second, on average.
    double shotsPerSecond = 0.5;
    // A boss fight is ended after this long.
    double bossFightSeconds = 15;
    // Super mode is started when the level has waited this long (the hero falls
    // into a gap and starts it himself, mostly).
    double superModeWaitSeconds = 3;
};

// What the runs did, for the tests' checks and reports.
struct RunTally {
    int deaths = 0;
    int bossFightsEnded = 0;          // by the driver, after bossFightSeconds
    int superModesStarted = 0;        // by the driver
    std::map<int, int> bossesBeaten;  // stage bosses by NPC_TYPE, however they fell
    int shots = 0;
    int boundShots = 0;
    int boundEnemiesKilled = 0;          // an enemy with a shot bound to it, killed at once
    std::map<std::string, int> buttons;  // the calls made, by name
    int touches = 0;
};

class RunDriver {
public:
    explicit RunDriver(const RunDriverOptions& options = {}) : options(options), random(options.seed) {}

    // The frame's part, before the frame is stepped; `now` counts game seconds.
    void play(double now) {
        touchAsPlayer(now);
        KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
        KXMapLayer* map = control != nullptr ? control->getMapLayer() : nullptr;
        KXActor* hero = control != nullptr ? control->getActor() : nullptr;
        if (control != run.control) beginRun(control);
        if (map == nullptr || hero == nullptr) return;
        countDeath(control);
        followBossFight(map, now);
        if (control->isFrozen()) return;
        waitForSuperMode(control, map, hero, now);
        if (chance(options.shotsPerSecond)) fireShot(map);
        if (chance(options.buttonsPerSecond)) pressButton(control, hero);
        // The star hand's taps: each fires one more shot.
        if (hero->isTapToShotStarHand() && chance(options.touchesPerSecond)) {
            hero->shotOneHand();
            call("shotOneHand");
        }
    }

    const RunTally& tally() const { return counts; }

    // Fingers still down are lifted (before a run is left or the test ends).
    void releaseAll() {
        for (const auto& [finger, until] : heldUntil)
            touchEnded(finger);
        heldUntil.clear();
    }

private:
    static constexpr double kFrameSeconds = 1.0 / 70;
    static constexpr int kFingers = 3;
    static constexpr float kJumpZoneWidth = 400;
    static constexpr float kRideBoxX = 80;
    static constexpr float kRideBoxY = 150;
    static constexpr float kCarSeconds = 12;
    static constexpr float kPlaneSeconds = 18;
    static constexpr float kHomingSpeed = 600;
    static constexpr double kBoundShare = 0.5;
    static constexpr double kBoundEnemyKilledShare = 0.25;

    // The run being played: what the driver follows of it (by the control layer's address).
    struct RunState {
        const KXControlLayer* control = nullptr;
        bool deathHandled = false;
        bool fighting = false;
        int bossType = -1;
        double fightStart = 0;
        double waitStart = -1;
    };

    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    int below(int n) { return static_cast<int>(uniform(0, n)); }
    // True on average `perSecond` times a second of frames.
    bool chance(double perSecond) { return uniform(0, 1) < perSecond * kFrameSeconds; }

    void call(const std::string& name) { ++counts.buttons[name]; }

    void beginRun(const KXControlLayer* control) {
        run = RunState{};
        run.control = control;
    }

    // --- touches ----------------------------------------------------------------------------

    static stage::TouchDispatcher& touches() { return stage::Director::get().getTouchDispatcher(); }
    void touchEnded(int finger) { touches().touchEnded(finger, stage::Vec2(kJumpZoneWidth, 200)); }

    void touchAsPlayer(double now) {
        for (auto it = heldUntil.begin(); it != heldUntil.end();) {
            if (it->second > now) {
                ++it;
                continue;
            }
            touchEnded(it->first);
            it = heldUntil.erase(it);
        }
        if (now < nextTouch) return;
        nextTouch = now + uniform(0, 2 / options.touchesPerSecond);
        const int finger = below(kFingers);
        if (heldUntil.count(finger) != 0) return;
        const stage::Vec2 at(static_cast<float>(uniform(0, 800)), static_cast<float>(uniform(0, 480)));
        touches().touchBegan(finger, at);
        ++counts.touches;
        heldUntil[finger] = now + (uniform(0, 1) < 0.5 ? 0 : uniform(0.1, 2.0));
    }

    // --- the run's course ---------------------------------------------------------------------

    // Each death is handled once, in its first frame as HERO_DEAD; a relive clears it.
    void countDeath(const KXControlLayer* control) {
        const bool handled = control->isDeathHandled();
        if (handled && !run.deathHandled) ++counts.deaths;
        run.deathHandled = handled;
    }

    void followBossFight(KXMapLayer* map, double now) {
        const bool fighting = map->getFightWithBoss();
        if (fighting && !run.fighting) {
            run.fightStart = now;
            run.bossType = map->getCurrentBoss() != nullptr ? map->getCurrentBoss()->getNpcType() : -1;
        }
        if (!fighting && run.fighting && run.bossType >= 0) ++counts.bossesBeaten[run.bossType];
        run.fighting = fighting;
        KXNpc* boss = map->getCurrentBoss();
        if (!fighting || boss == nullptr || now - run.fightStart < options.bossFightSeconds) return;
        if (boss->getHp() <= 0) return;
        boss->updateHp(-boss->getHpMax());
        ++counts.bossFightsEnded;
    }

    void waitForSuperMode(KXControlLayer* control, KXMapLayer* map, const KXActor* hero, double now) {
        if (!map->getWaitForSuperMode() || control->getIsInSuperMode() || hero->getHp() <= 0) {
            run.waitStart = -1;
            return;
        }
        if (run.waitStart < 0) run.waitStart = now;
        if (now - run.waitStart < options.superModeWaitSeconds) return;
        // What the hero's fall into the gaps does; a protected hero (flying,
        // riding, in a big skill or a protected attack) does not fall.
        if (hero->getIsProtected()) return;
        control->showSuperMode();
        map->setWaitForSuperMode(false);
        run.waitStart = -1;
        ++counts.superModesStarted;
    }

    // --- shots ------------------------------------------------------------------------------

    // Every kind of shot that has a picture; the hero's and the pet's fly from the
    // left and home in on an enemy when bound, the enemies' from the right and keep
    // the enemy as their owner when bound.
    static const std::vector<int>& shotKinds() {
        static const std::vector<int> kinds = [] {
            std::vector<int> found;
            for (int kind = BOX_PLANE_BULLET; kind <= BOX_RESERVED_57; ++kind)
                if (KXBox::getTypeName(kind) != nullptr) found.push_back(kind);
            return found;
        }();
        return kinds;
    }

    void fireShot(KXMapLayer* map) {
        const int kind = shotKinds()[static_cast<std::size_t>(below(static_cast<int>(shotKinds().size())))];
        const bool heroSide = kind <= BOX_RESERVED_48;
        const stage::Vec2 at(static_cast<float>(heroSide ? uniform(50, 300) : uniform(500, 800)),
                             static_cast<float>(uniform(60, 400)));
        KXBox* shot = map->addBullet(kind, at);
        if (shot == nullptr) return;
        ++counts.shots;
        shot->setAttackValue(10 + below(40));
        KXNpc* enemy = someEnemy(map);
        if (enemy == nullptr || uniform(0, 1) >= kBoundShare) return;
        // A green light's owner blinks and dashes when it strikes: only its own boss can.
        if (kind == BOX_GREEN_LIGHT && enemy->getNpcType() != NPC_MONSTER3_KING) return;
        if (heroSide)
            shot->flyToAim(enemy, kHomingSpeed);
        else
            shot->setAimNode(enemy);
        ++counts.boundShots;
        // Some bound enemies die at once, so the shot outlives its enemy.
        if (enemy->getIsBoss() || uniform(0, 1) >= kBoundEnemyKilledShare) return;
        enemy->updateHp(-enemy->getHpMax());
        ++counts.boundEnemiesKilled;
    }

    KXNpc* someEnemy(KXMapLayer* map) {
        KXMapLayer::NpcList* enemies = map->getNpcArray();
        if (enemies == nullptr || enemies->count() == 0) return nullptr;
        return enemies->at(static_cast<std::size_t>(below(static_cast<int>(enemies->count()))));
    }

    // --- the HUD's buttons ------------------------------------------------------------------------

    // One press of a button chosen at random, made only where the run interface
    // offers the button and takes the press: the transformation and skill buttons
    // on foot (not riding, not in super mode), the skill buttons only while the
    // hero is transformed; the motorbike's buttons while he rides it; the ride
    // offer while he rides nothing. Nothing while the HUD is paused or locked.
    void pressButton(KXControlLayer* control, KXActor* hero) {
        KXGameHud* hud = control->getGameHud();
        if (hud == nullptr || hud->getIsPause() || hud->getIsTouchLock()) return;
        const bool riding = hero->getIsInCar() || hero->getIsInPlane();
        const bool onFoot = !riding && !control->getIsInSuperMode();
        const bool controllable = hero->isCanBeControl() && !hero->isInBadState();
        switch (below(6)) {
            case 0:
                // The cut-scene plays only for a hero who transforms; its end is the hero's.
                if (!onFoot || !controllable || hero->getIsSuperMan()) return;
                if (!hero->changeSuperMan()) return;
                hero->changeSuperManOver();
                call("changeSuperMan");
                return;
            case 1:
            case 2:
                if (!onFoot || !controllable || !hero->getIsSuperMan()) return;
                // Not in the 0.1 s of the return to the normal form, though the
                // buttons still show: the return's new armature would cut the
                // battle axe's movements, leaving the skill (map paused, clock
                // standing, touches locked) for the rest of the run.
                if (hero->getActionByTag(KXActor::kChangeToNormalActionTag) != nullptr) return;
                // The skill's cut-in locks the HUD's touches; the skill itself releases them.
                hud->setIsTouchLock(true);
                hero->showBigSkill(KXActor::getSkillByIndex(below(2), 0));
                call("showBigSkill");
                return;
            case 3:
                if (riding) return;
                offerRide(hero);
                return;
            case 4:
                if (!hero->getIsInCar()) return;
                hero->carJump();
                call("carJump");
                return;
            default:
                if (!hero->getIsInCar()) return;
                hero->carSpeedUp();
                call("carSpeedUp");
                return;
        }
    }

    // The speed offer: a motorbike or a plane with even odds, from a new road
    // object of the ride's kind at (80, 150).
    void offerRide(KXActor* hero) {
        const bool motorbike = uniform(0, 1) > 0.5;
        KXBox* box = KXBox::createBox(motorbike ? BOX_MOTORBIKE : BOX_PLANE);
        if (box == nullptr) return;
        box->setPosition(kRideBoxX, kRideBoxY);
        if (motorbike) {
            hero->inCar(kCarSeconds, box);
            call("inCar");
        } else {
            hero->inPlane(kPlaneSeconds, box);
            call("inPlane");
        }
    }

    RunDriverOptions options;
    std::mt19937 random;
    std::map<int, double> heldUntil;  // finger -> release time
    double nextTouch = 0;
    RunState run;
    RunTally counts;
};

}  // namespace rundriver
