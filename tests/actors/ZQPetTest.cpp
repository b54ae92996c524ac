// The pet: its kinds and values, the rhythm of its attack tries with their
// sounds, which enemy it takes, its lightning, wheel and arrow with their damage
// whatever its level, a target that dies before the strike, and its leaving.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/BossAndPetFixture.h"
#include "app/KXGameSoundFiles.h"
#include "stage/base/Ref.h"
#include "stage/skeletal/Bone.h"

namespace {

using pettest::BossAndPetFixture;
using stage::Vec2;

// The x of 250 is the dividing line for the targeting tests: an enemy must be to the right of it
// to be taken.
constexpr Vec2 kPetSpot = {250, 270};

class ZQPetTest : public BossAndPetFixture {
protected:
    // A pet of a kind where the control layer puts its own.
    static ZQPet* pet(int type) {
        ZQPet* built = ZQPet::createPet(type);
        if (built == nullptr) return nullptr;
        built->setPosition(kPetSpot);
        control()->addChild(built);
        return built;
    }

    // A listed enemy that stands its ground: it takes every blow and stays put.
    static KXNpc* target(const Vec2& at, bool onRoad = true, int roadLevel = 0) {
        KXNpc* npc = listedEnemy(NPC_BOSS_MOB, at);
        // Enough hit points that no series of blows here kills it, so the maximum minus the
        // current value is the total damage received.
        npc->setHpMax(100000);
        npc->setHp(100000);
        npc->setIsBackInHit(false);
        // These two values decide how the lightning treats the enemy: whether it is preferred, and
        // at which height the bolt lands.
        npc->setIsOnLand(onRoad);
        npc->setStandHighLevel(roadLevel);
        return npc;
    }

    static std::string movementOf(const ZQPet* pet) {
        return pet->getArmature()->getAnimation()->getCurrentMovementID();
    }

    // Play counts are kept by file path, so the id is first turned into its path. An id without a
    // file gives -1, which no real count can be.
    static int soundPlays(int soundId) {
        for (const auto& entry : kSoundFiles)
            if (entry.id == soundId) return effectPlays(entry.path);
        return -1;
    }
};

// seconds is the time between attack tries, and attack is the damage of one blow or the value
// carried by one shot.
struct Kind {
    int type;
    const char* armature;
    float scale;
    float seconds;
    int attack;
    int sound;
};

const Kind kKinds[] = {
    {PET_TYPE_CW1, "cw1", 0.4f, 2.0f, 100, SOUND_FAN_BLADE},
    {PET_TYPE_CW2, "cw2", 0.4f, 1.2f, 150, SOUND_SWORD_LIGHT},
    {PET_TYPE_CW3, "cw3", 0.5f, 0.6f, 200, SOUND_BULLET},
};

TEST_F(ZQPetTest, EachKindIsBuiltWithItsValuesAndItsArmatureIdle) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        ZQPet* built = pet(k.type);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->getType(), k.type);
        EXPECT_FLOAT_EQ(built->getGravity(), 350);
        EXPECT_FALSE(built->getIsIgnoreGravity());
        EXPECT_FLOAT_EQ(built->getSpeed(), 0);
        EXPECT_EQ(built->getAttackValue(), k.attack);
        EXPECT_FLOAT_EQ(built->getAttackSpeed(), k.seconds);
        EXPECT_FLOAT_EQ(built->getArmatureScale(), k.scale);
        EXPECT_EQ(built->getAim(), nullptr);
        EXPECT_EQ(built->getState(), ZQPet::kStateIdle);
        EXPECT_TRUE(built->getIsCanAttack());
        EXPECT_EQ(built->getOpacity(), 0);
        EXPECT_STREQ(ZQPet::getArmatureName(k.type), k.armature);

        const stage::Armature* body = built->getArmature();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getArmatureName(), k.armature);
        EXPECT_EQ(body->getParent(), built);
        EXPECT_FLOAT_EQ(body->getScale(), k.scale);
        // The armature stands at the middle of the pet's bottom edge.
        EXPECT_EQ(body->getPosition(), Vec2(built->getContentSize().width / 2, 0));
        EXPECT_EQ(movementOf(built), "PF_1");
        built->removeFromParent(true);
    }
    EXPECT_EQ(ZQPet::getArmatureName(PET_TYPE_NONE), nullptr);
    EXPECT_EQ(ZQPet::getArmatureName(3), nullptr);
    // Cleared so that the message must come from the failed creation on the next line.
    clearLog();
    EXPECT_EQ(ZQPet::createPet(3), nullptr);
    EXPECT_TRUE(logged("no pet kind"));
}

TEST_F(ZQPetTest, EachKindTriesAtItsOwnIntervalWithItsSoundAndItsDamageWhateverItsLevel) {
    // Neither the hero's nor the pets' saved levels and attacks change the blow.
    hero()->setLevel(20);
    for (const int id : {SAVE_PET1_LEVEL, SAVE_PET2_LEVEL, SAVE_PET3_LEVEL})
        save(id, 9);
    // 999 matches none of the three attack values, so a blow that read a saved attack would be
    // noticed.
    for (const int id : {SAVE_PET1_ATTACK, SAVE_PET2_ATTACK, SAVE_PET3_ATTACK})
        save(id, 999);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        const int soundsBefore = soundPlays(k.sound);
        // Taken before the pet is built, because its timer starts when it joins the layer.
        const double built = sinceStart;
        ZQPet* fighter = pet(k.type);
        KXNpc* enemy = target({500, 120});
        std::vector<double> tries;
        int wasSounds = soundsBefore;
        // The condition doubles as a sampler: each time it is asked, it notes the moment at which
        // the sound count has grown. It ends after 4.1 s, just past the second try of the slowest
        // kind at 4.0 s.
        waitFor(
            [&] {
                const int sounds = soundPlays(k.sound);
                if (sounds > wasSounds) tries.push_back(sinceStart - built);
                wasSounds = sounds;
                return sinceStart - built > 4.1;
            },
            5);
        // Cut to whole tries: 4.1 / 2.0 gives 2, 4.1 / 1.2 gives 3 and 4.1 / 0.6 gives 6.
        const int expected = static_cast<int>(4.1 / k.seconds);
        ASSERT_EQ(static_cast<int>(tries.size()), expected);
        for (std::size_t i = 0; i < tries.size(); ++i)
            EXPECT_NEAR(tries[i], k.seconds * static_cast<double>(i + 1), 3 * kFrame) << i;
        // No more tries; the last strike plays to its end.
        fighter->setIsCanAttack(false);
        // The damage comes with an event inside the strike, after the sound that marks the try, so
        // counting before the pet is idle could miss the last blow.
        waitFor([fighter] { return fighter->getState() == ZQPet::kStateIdle; }, 1);

        // The blow itself: a lightning strike, or a shot that carries the pet's attack.
        if (k.type == PET_TYPE_CW3) {
            // Six strikes of 200 make 1200. An extra strike, or one raised by the level, would
            // break the equality.
            EXPECT_EQ(enemy->getHpMax() - enemy->getHp(), expected * k.attack);
        } else {
            const std::vector<KXBox*> shots = shotsOf(k.type == PET_TYPE_CW1 ? BOX_PET_WHEEL : BOX_PET_ARROW);
            ASSERT_EQ(static_cast<int>(shots.size()), expected);
            for (const KXBox* shot : shots)
                EXPECT_EQ(shot->getAttackValue(), k.attack);
        }
        fighter->removeFromParent(true);
        map()->removeNpc(enemy);
    }
}

TEST_F(ZQPetTest, WithNoEnemyAheadOnTheScreenThePetStaysIdleAndSilent) {
    // Behind it, level with it, at the right edge and beyond: never taken.
    for (const float x : {100.0f, 250.0f, 800.0f, 900.0f})
        target({x, 120});
    ZQPet* fighter = pet(PET_TYPE_CW3);
    const int sounds = soundPlays(SOUND_BULLET);
    // At 60 frames a second this is 3.5 s, or five intervals of 0.6 s, so the pet has had several
    // chances to attack.
    frames(210);
    EXPECT_EQ(movementOf(fighter), "PF_1");
    EXPECT_EQ(fighter->getState(), ZQPet::kStateIdle);
    EXPECT_EQ(soundPlays(SOUND_BULLET), sounds);
    EXPECT_EQ(fighter->attackNormalSearchEnemy(), nullptr);

    // Just inside the right edge is ahead.
    KXNpc* inside = target({799, 120});
    // With a single candidate both searches must agree; they differ only when there is a choice
    // between a road and the air.
    EXPECT_EQ(fighter->attackNormalSearchEnemy(), inside);
    EXPECT_EQ(fighter->attackThunderLightSearchEnemy(), inside);
}

TEST_F(ZQPetTest, APetThatMayNotAttackLetsItsTimerFireForNothing) {
    target({500, 120});
    ZQPet* fighter = pet(PET_TYPE_CW3);
    fighter->setIsCanAttack(false);
    const int sounds = soundPlays(SOUND_BULLET);
    frames(140);
    // The flag is looked at when the timer fires and doesn't stop the timer, so switching it back
    // on is enough to resume, with no new scheduling.
    EXPECT_TRUE(fighter->isScheduled(&ZQPet::updateAttack));
    EXPECT_EQ(movementOf(fighter), "PF_1");
    EXPECT_EQ(soundPlays(SOUND_BULLET), sounds);
    EXPECT_TRUE(shotsOf(BOX_PET_WHEEL).empty());

    fighter->setIsCanAttack(true);
    // waitFor gives the seconds it took, or a negative number when the time ran out, hence the
    // comparison with 0.
    EXPECT_GE(waitFor([fighter] { return fighter->getState() == ZQPet::kStateAttacking; }, 1), 0);
    EXPECT_EQ(movementOf(fighter), "ATK");
    // The strike plays to its end and the pet is idle again.
    fighter->setIsCanAttack(false);
    // Attacks are off again, so the wait covers one strike. The wide tolerance allows for where in
    // the strike the wait began.
    EXPECT_NEAR(waitFor([fighter] { return movementOf(fighter) == "PF_1"; }, 2), 40.0 / 60, 0.6);
    EXPECT_EQ(fighter->getState(), ZQPet::kStateIdle);
}

TEST_F(ZQPetTest, TheLightningPrefersAnEnemyOnARoadAndLandsOnItsLine) {
    // line is the height at which the bolt lands for an enemy standing on that road level,
    // whatever the enemy's own y of 140.
    struct Case {
        int roadLevel;
        float line;
    } cases[] = {{0, 75}, {1, 112}, {2, 145}};
    ZQPet* fighter = pet(PET_TYPE_CW3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roadLevel);
        // The flying enemy is nearer and listed first, so a search that simply took the first one
        // ahead would pick it.
        KXNpc* flying = target({400, 300}, false);
        KXNpc* standing = target({600, 140}, true, c.roadLevel);
        const int sounds = soundPlays(SOUND_HIT);
        fighter->onFrameEvent(nullptr, "thunder_light", 0, 0);
        EXPECT_EQ(flying->getHp(), flying->getHpMax());
        EXPECT_EQ(standing->getHpMax() - standing->getHp(), 200);
        EXPECT_EQ(standing->getNpcState(), NPC_STATE_BE_HIT);
        // Two separate effects: the bolt on the road's line and the hit on the enemy itself.
        EXPECT_EQ(effectsAt({600, c.line}), 1);
        EXPECT_EQ(effectsAt(standing->getWorldPos(Vec2())), 1);
        frames(1);
        // Checked one frame later, when the hit sound has been played.
        EXPECT_EQ(soundPlays(SOUND_HIT), sounds + 1);

        // With none on a road, the first ahead: the bolt lands on it in the air.
        map()->removeNpc(standing);
        fighter->attackThunderLight();
        EXPECT_EQ(flying->getHpMax() - flying->getHp(), 200);
        // In the air there is no road line, so the bolt and the hit fall on the same point and
        // count as two there.
        EXPECT_EQ(effectsAt(flying->getWorldPos(Vec2())), 2);
        map()->removeNpc(flying);
        // The next case puts its flying enemy at the same point and again expects exactly two
        // effects, so the old ones have to be gone.
        frames(20);
    }
}

TEST_F(ZQPetTest, TheWheelAndTheArrowLeaveFromTheirBonesAndHomeInOnTheTarget) {
    struct Case {
        int type;
        const char* event;
        const char* bone;
        int shotType;
        int attack;
    } cases[] = {
        {PET_TYPE_CW1, "jinlun_bullet", "Layer30", BOX_PET_WHEEL, 100},
        {PET_TYPE_CW2, "arrow_bullet", "Layer9", BOX_PET_ARROW, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        ZQPet* fighter = pet(c.type);
        KXNpc* enemy = target({600, 120});
        // The event is delivered by hand while the pet idles, so the bone is still in its default
        // pose and its position can be worked out below.
        fighter->onFrameEvent(nullptr, c.event, 0, 0);
        const std::vector<KXBox*> shots = shotsOf(c.shotType);
        ASSERT_EQ(shots.size(), 1u);
        // Keeps the shot valid while frames run, even if it is taken out of the level in that
        // time.
        stage::RefPtr<KXBox> shot(shots.front());

        // The default pose's point of the bone's picture, in the level's object layer.
        const stage::Sprite* display = fighter->getArmature()->getBone(c.bone)->getDisplayRenderNode();
        // Goes from the picture's own space to the world and from there into the layer that holds
        // the shots, since pet and shot live under different parents with their own positions and
        // scales.
        const Vec2 origin = map()->getBoxBatchNode()->convertToNodeSpace(
            display->convertToWorldSpace(display->getAnchorPointInPoints()));
        EXPECT_NEAR(shot->getPositionX(), origin.x, 1e-3);
        EXPECT_NEAR(shot->getPositionY(), origin.y, 1e-3);
        EXPECT_EQ(shot->getAimNode(), enemy);
        EXPECT_EQ(shot->getAttackValue(), c.attack);
        EXPECT_FLOAT_EQ(shot->getScale(), fighter->getArmatureScale());

        const float before = shot->getPosition().distance(enemy->getPosition());
        frames(10);
        // Only the shrinking distance is checked, not the path, so a change of flight speed
        // doesn't break the test.
        EXPECT_LT(shot->getPosition().distance(enemy->getPosition()), before);

        // A body without the bone makes no shot; nor does an empty screen.
        stage::Armature* other = stage::Armature::create("boss");
        // Adding it to the pet gives it an owner while it stands in for the pet's body; the pet's
        // own armature is put back before the next check.
        fighter->addChild(other);
        stage::Armature* own = fighter->getArmature();
        fighter->setArmature(other);
        fighter->onFrameEvent(nullptr, c.event, 0, 0);
        fighter->setArmature(own);
        // 100 is behind the pet at 250, so there is no target although the bone is there again.
        enemy->setPositionX(100);
        fighter->onFrameEvent(nullptr, c.event, 0, 0);
        EXPECT_EQ(shotsOf(c.shotType).size(), 1u);
        // Other events do nothing.
        enemy->setPositionX(600);
        fighter->onFrameEvent(nullptr, "fire", 0, 0);
        EXPECT_EQ(shotsOf(c.shotType).size(), 1u);
        EXPECT_EQ(enemy->getHp(), enemy->getHpMax());

        fighter->removeFromParent(true);
        map()->removeNpc(enemy);
        // The shots are removed from the scene and the map's list is emptied separately, so that
        // the next kind starts with neither.
        for (KXBox* left : shotsOf(c.shotType))
            left->removeFromParent(true);
        map()->getBulletArray()->removeAll();
    }
}

TEST_F(ZQPetTest, ATargetThatDiesBeforeTheStrikeIsLookedForAgain) {
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another);
        ZQPet* fighter = pet(PET_TYPE_CW3);
        KXNpc* first = target({400, 120});
        KXNpc* next = another ? target({600, 120}) : nullptr;
        // The target is chosen when the strike begins and the bolt falls later; the test needs to
        // stop in between.
        ASSERT_GE(waitFor([fighter] { return fighter->getState() == ZQPet::kStateAttacking; }, 1), 0);
        // The chosen enemy now has no hit points but is still in the list, so the strike has to
        // notice this and search again.
        first->setHp(0);
        // Stops further tries, so the damage counted below comes from this one strike.
        fighter->setIsCanAttack(false);
        const int sounds = soundPlays(SOUND_HIT);
        waitFor([fighter] { return movementOf(fighter) == "PF_1"; }, 1);
        frames(1);
        // With a second enemy the blow goes to it in full, exactly once. With none, the strike
        // plays out without a hit and without its sound.
        if (another) {
            EXPECT_EQ(next->getHpMax() - next->getHp(), 200);
            EXPECT_EQ(soundPlays(SOUND_HIT), sounds + 1);
        } else {
            EXPECT_EQ(soundPlays(SOUND_HIT), sounds);
        }
        fighter->removeFromParent(true);
        map()->removeNpc(first);
        map()->removeNpc(next);
        frames(20);
    }
}

TEST_F(ZQPetTest, LeavingRemovesThePetAndClearsTheControlLayersPetOnlyIfItIsThatPet) {
    ZQPet* own = pet(PET_TYPE_CW1);
    control()->setPet(own);
    // Held by a reference because leaving takes the pet from its parent, and its parent pointer is
    // read afterwards.
    stage::RefPtr<ZQPet> other(pet(PET_TYPE_CW2));
    other->callBackForRemoveSelf(other.get());
    EXPECT_EQ(other->getParent(), nullptr);
    // The control layer's pointer must survive another pet's departure; clearing it without
    // comparing would lose the pet still in use.
    EXPECT_EQ(control()->getPet(), own);

    own->callBackForRemoveSelf(own);
    // The pet that was registered is not touched after it leaves, as nothing here keeps it alive;
    // only the layer is asked.
    EXPECT_EQ(control()->getPet(), nullptr);
    for (const stage::Node* child : control()->getChildren())
        EXPECT_EQ(dynamic_cast<const ZQPet*>(child), nullptr);
    // Runs on after the removal, so a timer left over from either pet would fire here.
    frames(5);
}

}  // namespace
