// The eighteen enemy kinds as createNpc builds them: stats, drawing, body size,
// facing, gravity and idle state; the attack value's hero-level rise; gift worth;
// the purify game's figure.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "actors/KXNpcFixture.h"
#include "hud/KXClearEarth.h"
#include "hud/StandInPlay.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/skeletal/Bone.h"

namespace {

using npctest::KXNpcFixture;

// The fixture supplies place, hero, world, hud and the log helpers; what each test adds is a loop
// over expected rows or one enemy placed by hand.
class KXNpcKindsTest : public KXNpcFixture {};

// One expected row per kind. The rows below fill it by position, so a field moved or inserted here
// shifts the meaning of each later number in them.
struct Kind {
    int type;
    int hp, exp, attack, range;
    float interval, search, chase;
    bool boss;
    const char* armature;
    // scale is the armature's size without its sign. The factors apply after it: with scale 0.6
    // and widthFactor 0.9 the body is 0.54 of the armature's unscaled width.
    float scale, widthFactor, heightFactor, speed;
    bool facesBack;  // armature's horizontal scale negative
    float gravity;
    int idle;
};

// Rows run in type order and come in pairs: an even type and the odd boss after it share armature,
// body factors, facing, speed and gravity, and differ in scale and fighting values. Types 8 and 9
// are the one pair whose idle states differ.
constexpr Kind kKinds[] = {
    {0, 160, 10, 30, 100, 0.5f, 600, 0.2f, false, "boss", 0.6f, 0.9f, 1.0f, 1.2f, true, 3500, NPC_STATE_RUN},
    {1, 1000, 500, 80, 150, 0.8f, 600, 0.3f, true, "boss", 0.9f, 0.9f, 1.0f, 1.2f, true, 3500, NPC_STATE_RUN},
    {2, 320, 20, 50, 100, 0.5f, 600, 0.2f, false, "monster3", 0.6f, 0.6f, 0.8f, 1.2f, false, 3500,
     NPC_STATE_RUN},
    {3, 3000, 1000, 100, 150, 0.8f, 600, 0.3f, true, "monster3", 0.9f, 0.6f, 0.8f, 1.2f, false, 3500,
     NPC_STATE_RUN},
    {4, 40, 10, 20, 500, 0.8f, 800, 0.2f, false, "pet1", 0.8f, 0.6f, 0.8f, 1.2f, true, 350, NPC_STATE_RUN},
    {5, 7000, 3000, 120, 150, 0.8f, 600, 0.2f, true, "pet1", 1.2f, 0.6f, 0.8f, 1.2f, true, 350,
     NPC_STATE_RUN},
    {6, 80, 20, 30, 500, 0.8f, 800, 0.1f, false, "pet2", 0.8f, 0.6f, 0.8f, 1.2f, true, 350, NPC_STATE_RUN},
    {7, 20000, 5000, 150, 150, 0.8f, 600, 0.1f, true, "pet2", 1.2f, 0.6f, 0.8f, 1.2f, true, 350,
     NPC_STATE_RUN},
    {8, 400, 100, 100, 500, 2.0f, 600, -0.3f, false, "boss1", 0.6f, 0.5f, 1.0f, 1.2f, false, 350,
     NPC_STATE_RUN},
    {9, 900000, 50000, 1000, 350, 0.8f, 600, 0.2f, true, "boss1", 0.9f, 0.5f, 1.0f, 1.2f, false, 350,
     NPC_STATE_STAND},
    {10, 400, 30, 65, 400, 2.8f, 500, 0.0f, false, "monster1", 0.6f, 0.8f, 1.0f, 1.2f, false, 3500,
     NPC_STATE_RUN},
    {11, 40000, 10000, 250, 350, 0.8f, 600, 0.2f, true, "monster1", 1.0f, 0.8f, 1.0f, 1.2f, false, 3500,
     NPC_STATE_RUN},
    {12, 800, 50, 80, 170, 0.8f, 600, 0.2f, false, "monster2", 0.6f, 0.5f, 0.7f, 1.2f, false, 3500,
     NPC_STATE_RUN},
    {13, 200000, 20000, 500, 300, 0.8f, 600, 0.3f, true, "monster2", 1.0f, 0.5f, 0.7f, 1.2f, false, 3500,
     NPC_STATE_RUN},
    {14, 40, 10, 20, 500, 0.8f, 800, 0.2f, false, "monster4", 0.3f, 0.5f, 0.7f, 1.0f, false, 350,
     NPC_STATE_RUN},
    {15, 7000, 3000, 120, 150, 0.8f, 600, 0.2f, true, "monster4", 0.5f, 0.5f, 0.7f, 1.0f, false, 350,
     NPC_STATE_RUN},
    {16, 80, 20, 30, 500, 0.8f, 800, 0.1f, false, "monster5", 0.3f, 0.5f, 0.7f, 1.0f, false, 350,
     NPC_STATE_RUN},
    {17, 20000, 5000, 150, 150, 0.8f, 600, 0.1f, true, "monster5", 0.5f, 0.5f, 0.7f, 1.0f, false, 350,
     NPC_STATE_RUN},
};

TEST_F(KXNpcKindsTest, EveryKindIsBuiltFromItsRowsWithItsFamilysArmature) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        KXNpc* npc = place(k.type);
        // A failed ASSERT ends the whole test, not just this kind, because the checks that follow
        // dereference the enemy.
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->getNpcType(), k.type);
        EXPECT_EQ(npc->getHp(), k.hp);
        EXPECT_EQ(npc->getHpMax(), k.hp);
        EXPECT_EQ(npc->getExpWith(), k.exp);
        EXPECT_EQ(npc->getIAttackValue(), k.attack);
        EXPECT_EQ(npc->getAttackRange(), k.range);
        EXPECT_FLOAT_EQ(npc->getAttackSpeed(), k.interval);
        EXPECT_FLOAT_EQ(npc->getSearchRange(), k.search);
        EXPECT_EQ(npc->getIsBoss(), k.boss);
        // Checked apart from the table: odd types are the bosses, so a wrong flag in a row can't
        // hide a wrong flag in the enemy.
        EXPECT_EQ(npc->getIsBoss(), k.type % 2 == 1);
        EXPECT_STREQ(KXNpc::getArmatureName(k.type), k.armature);

        stage::Armature* armature = npc->getArmature();
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getArmatureName(), k.armature);
        // Facing is carried by the sign of the horizontal scale, so the size is compared without
        // it and the sign separately below. The vertical scale stays positive.
        EXPECT_FLOAT_EQ(std::fabs(armature->getScaleX()), k.scale);
        EXPECT_FLOAT_EQ(armature->getScaleY(), k.scale);
        EXPECT_EQ(armature->getScaleX() < 0, k.facesBack);
        EXPECT_FLOAT_EQ(armature->getAnimation()->getSpeedScale(), k.speed);
        EXPECT_EQ(armature->getParent(), npc);
        // The body: the scaled armature's size times the kind's factors.
        const stage::Size drawn = armature->getContentSize();
        // The armature's content size doesn't include its scale, so the expected body multiplies
        // it in. The tolerance covers rounding in the products.
        EXPECT_NEAR(npc->getContentSize().width, drawn.width * k.scale * k.widthFactor, 1e-3);
        EXPECT_NEAR(npc->getContentSize().height, drawn.height * k.scale * k.heightFactor, 1e-3);

        EXPECT_FLOAT_EQ(npc->getGravity(), k.gravity);
        // The idle state shows once a flinch ends.
        npc->updateState(NPC_STATE_HIT_OVER, true);
        // The end of the flinch is reported by hand, so no frames have to run. The forced change
        // just before moves the enemy out of its starting state, otherwise a kind that idles
        // running would pass without the handler doing anything.
        npc->animationEvent(armature, stage::MovementEventType::Complete, "be_hit");
        EXPECT_EQ(npc->getNpcState(), k.idle);

        EXPECT_EQ(npc->getType(), -1);
        // The enemy's own sprite is fully transparent; the armature added as its child is the
        // drawing.
        EXPECT_EQ(npc->getOpacity(), 0);
        EXPECT_EQ(npc->getBossSkillType(), -1);
        // The read goes through a const reference, so the const form of the getter is the one
        // called.
        EXPECT_EQ(std::as_const(*npc).getWeakRank(), 0);
        EXPECT_TRUE(npc->getIsAutoAttack());
        EXPECT_TRUE(npc->getIsAutoMove());
        EXPECT_TRUE(npc->getIsBackInHit());
        EXPECT_EQ(npc->getEnemy(), nullptr);
        npc->removeFromParent(true);
    }
}

// Being placed in the world is enough to start both timers; the purify game's figure further down
// is the counterpart that has neither.
TEST_F(KXNpcKindsTest, ANewEnemyRunsPlayingRunAndItsTimersStartWithTheWorld) {
    KXNpc* npc = place(NPC_BOSS_MOB);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_RUN);
    EXPECT_EQ(movementOf(npc), "run");
    EXPECT_TRUE(npc->isScheduled(&KXNpc::updateForFightLogic));
    EXPECT_TRUE(npc->isScheduled(&KXNpc::updateForSkill));
}

TEST_F(KXNpcKindsTest, EveryBoneTheTablesNameIsInItsFamilysArmatureWithAPicture) {
    for (int type = 0; type < kNpcTypeCount; ++type) {
        KXNpc* npc = place(type);
        // The table is indexed by type, so it needs a row for each type below kNpcTypeCount, in
        // type order.
        const NpcBones& bones = npcBoneTable[type];
        // Both name lists are plain arrays with a separate count, so pointer plus count marks the
        // end. A count larger than its array would read past it here.
        std::vector<const char*> names(bones.weakParts, bones.weakParts + bones.weakPartCount);
        names.insert(names.end(), bones.deathPieces, bones.deathPieces + bones.deathPieceCount);
        for (const char* name : names) {
            const stage::Bone* bone = npc->getArmature()->getBone(name);
            ASSERT_NE(bone, nullptr) << type << " " << name;
            // Finding the bone is not enough: a bone that exists but shows no picture at this
            // moment also fails.
            EXPECT_FALSE(bone->displaysNothing()) << type << " " << name;
        }
        npc->removeFromParent(true);
    }
}

// 0 and 17 are the two ends of the valid types; one step outside either end gives null rather than
// a fallback name.
TEST_F(KXNpcKindsTest, ArmatureNamesCoverTheEighteenKindsOnly) {
    EXPECT_STREQ(KXNpc::getArmatureName(12), "monster2");
    EXPECT_STREQ(KXNpc::getArmatureName(0), "boss");
    EXPECT_STREQ(KXNpc::getArmatureName(17), "monster5");
    EXPECT_EQ(KXNpc::getArmatureName(18), nullptr);
    EXPECT_EQ(KXNpc::getArmatureName(-1), nullptr);
}

TEST_F(KXNpcKindsTest, AGiftIsWorthAHundredGoldEightStonesOrOneOfAnything) {
    EXPECT_EQ(KXNpc::getCount(BOX_GIFT_GOLD), 100);
    EXPECT_EQ(KXNpc::getCount(BOX_GIFT_STONE), 8);
    // int{} gives the elements one common type, which a braced list in a range loop needs. The -1
    // shows that a value that is no gift at all also counts as one.
    for (int type : {int{BOX_GIFT_TY_BS}, int{BOX_GIFT_HZ_3}, int{BOX_COIN}, -1})
        EXPECT_EQ(KXNpc::getCount(type), 1) << type;
}

TEST_F(KXNpcKindsTest, TheAttackRisesByFivePercentPerHeroLevel) {
    // A value of 0 means the enemy's own attack, 100 for this type; any other value replaces it.
    // The result is then raised by 5 percent per level and cut to a whole number: 300 at level 10
    // is 300 * 1.5 = 450, and 7 at level 3 is 7 * 1.15 = 8.05, so 8.
    struct Case {
        int level, value, expected;
    } cases[] = {
        {1, 0, 105}, {10, 0, 150}, {10, 300, 450}, {20, 0, 200}, {0, 0, 100}, {3, 7, 8},
    };
    KXNpc* npc = place(NPC_MONSTER3_KING);
    for (const Case& c : cases) {
        // One enemy serves all the cases, which shows that the level is read at each call and not
        // stored when the enemy is built.
        hero()->setLevel(c.level);
        EXPECT_EQ(npc->getAttackValue(c.value), c.expected) << c.level << " " << c.value;
    }
}

TEST_F(KXNpcKindsTest, TheBodyBoxSitsOnTheArmatureAndFollowsTheEnemy) {
    KXNpc* npc = place(NPC_BOSS_KING, {500, 200});
    const stage::Rect box = npc->boundingBox();
    EXPECT_NEAR(box.width(), npc->getContentSize().width, 1e-3);
    EXPECT_NEAR(box.height(), npc->getContentSize().height, 1e-3);
    // With no weak part in play, the weak rectangle and node are the body's own.
    EXPECT_EQ(npc->getWeakRect(), box);
    EXPECT_EQ(npc->getWeakNode(), npc);
    npc->setPosition(600, 200);
    // The position is set in the world's coordinates, but the box shifts by the world's scale: at
    // a scale of 0.8, 100 points would move it 80.
    EXPECT_NEAR(npc->boundingBox().getMinX() - box.getMinX(), 100 * world()->getScaleX(), 1e-2);
}

TEST_F(KXNpcKindsTest, AMissingPlaceholderFrameGivesNoEnemy) {
    stage::SpriteFrameCache::get().removeSpriteFrameByName("game_dj_mb.png");
    clearLog();
    // createNpc is called directly because there is nothing to place. The log was cleared just
    // before, so the message found next must come from this call.
    EXPECT_EQ(KXNpc::createNpc(NPC_BOSS_MOB), nullptr);
    EXPECT_TRUE(logged("Invalid spriteFrameName: game_dj_mb.png"));
}

TEST_F(KXNpcKindsTest, ThePurifyGameShowsTheType9BossStandingStill) {
    StandInPlay::get().purifySeconds = -1;  // it stays open
    KXClearEarth* purify = KXClearEarth::create();
    ASSERT_NE(purify, nullptr);
    KXNpc* figure = nullptr;
    // The figure is found by its class among the direct children, so it has to be a direct child
    // of the purify layer.
    for (stage::Node* child : purify->getChildren())
        if (auto* npc = dynamic_cast<KXNpc*>(child)) figure = npc;
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getNpcType(), NPC_BOSS1_KING);
    EXPECT_EQ(figure->getPosition(), stage::Vec2(675, 252));
    EXPECT_EQ(movementOf(figure), "stand");
    // Without these two timers the figure can't look for the hero, strike or start a skill, though
    // it is built from the same kind as the fighting boss.
    EXPECT_FALSE(figure->isScheduled(&KXNpc::updateForFightLogic));
    EXPECT_FALSE(figure->isScheduled(&KXNpc::updateForSkill));

    // Shown over the HUD, it stays where it stands.
    hud()->addChild(purify);
    // Time passes with the figure in a running scene, so a fall, a chase or a hit would show in
    // the two values checked next.
    frames(140);
    EXPECT_EQ(figure->getPosition(), stage::Vec2(675, 252));
    EXPECT_EQ(figure->getHp(), figure->getHpMax());
}

}  // namespace
