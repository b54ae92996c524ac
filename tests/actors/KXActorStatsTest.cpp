// The hero's creation and values: the stat table read with the saved levels, the
// armature and children he is built with, his collision rectangle.

#include "actors/HeroStatTable.h"
#include "actors/KXActorFixture.h"
#include "stage/media/SpriteFrameCache.h"

namespace herotest {
namespace {

// Checks the numbers and parts a hero gets at creation against saved levels, the form and the
// placeholder frame. Saved values have to be written before startRun, because the hero takes his
// levels when he is created and later recalculations reuse them. initDataWithSaveLevelAndType
// switches the same hero between forms, so one run can check both. The remaining cases create a
// hero directly or place the running one, and compare his size and rectangle with those of his
// armature.
class KXActorStatsTest : public KXActorFixture {};

// One row of expected results for a form; `attacks` holds attack values 1 to 4 in order.
struct FormValues {
    int form;
    int hp;
    int base;
    int attacks[4];
    int x;
    int xx;
    int xxx;
    int skill1;
    int skill2;
    float power;
};

TEST_F(KXActorStatsTest, FirstRunLevelsGiveTheValuesOfEachForm) {
    startRun();
    KXActor* actor = hero();
    EXPECT_EQ(actor->getLevel(), 1);
    EXPECT_EQ(actor->getCurrentExpMax(), 112);
    // The normal row follows the sums of the next test with each level at 1: hit points 100 + 100
    // * (1 + 1) = 300, fourth attack 8 + 30 + 40 = 78, XX 8 + 20 + 20 = 48. In the super man row,
    // power is 280 + 50 = 330 and skill 2 is 300 + 900 = 1200.
    for (const FormValues& v :
         {FormValues{HERO_FORM_NORMAL, 300, 8, {43, 48, 63, 78}, 8, 48, 78, 0, 0, 0},
          FormValues{HERO_FORM_SUPER_MAN, 400, 12, {82, 107, 132, 192}, 112, 252, 262, 80, 1200, 330}}) {
        SCOPED_TRACE(v.form);
        // Lowered first so that the check proves a refill: after the switch his hit points must
        // equal the new maximum, not stay at 1.
        actor->setHp(1);
        actor->initDataWithSaveLevelAndType(v.form);
        EXPECT_EQ(actor->getHp(), v.hp);
        EXPECT_EQ(actor->getHpMax(), v.hp);
        EXPECT_EQ(actor->getBaseAttackValue(), v.base);
        EXPECT_EQ(actor->getAttackValue1(), v.attacks[0]);
        EXPECT_EQ(actor->getAttackValue2(), v.attacks[1]);
        EXPECT_EQ(actor->getAttackValue3(), v.attacks[2]);
        EXPECT_EQ(actor->getAttackValue4(), v.attacks[3]);
        EXPECT_EQ(actor->getAttackValueX(), v.x);
        EXPECT_EQ(actor->getAttackValueXX(), v.xx);
        EXPECT_EQ(actor->getAttackValueXXX(), v.xxx);
        EXPECT_EQ(actor->getSkill1Value(), v.skill1);
        EXPECT_EQ(actor->getSkill2Value(), v.skill2);
        EXPECT_FLOAT_EQ(actor->getPower(), v.power);
        // The jump comes from the normal row whatever the form.
        EXPECT_EQ(actor->getBaseJumpHigh(), 850);
    }
}

TEST_F(KXActorStatsTest, EachAttributeLevelRaisesOnlyItsOwnValues) {
    save(SAVE_LEVEL, 10);
    save(SAVE_ATTACK_NORMAL_LEVEL, 10);
    save(SAVE_ATTACK_XX_LEVEL, 3);
    save(SAVE_ATTACK_XXX_LEVEL, 2);
    save(SAVE_HP_LEVEL, 5);
    save(SAVE_POWER_LEVEL, 4);
    save(SAVE_SKILL1_LEVEL, 2);
    save(SAVE_SKILL2_LEVEL, 3);
    save(SAVE_EXP, 77);
    startRun();
    KXActor* actor = hero();
    // Hero level and hit point level add up before the multiplication: 100 + 100 * 15 = 1600. In
    // the attack sums below, the leading 80 is the base attack at level 10, where level 1 has 8,
    // and the last factor is the attribute's own level.
    EXPECT_EQ(actor->getHpMax(), 100 + 100 * (5 + 10));
    EXPECT_EQ(actor->getAttackValue4(), 80 + 30 + 40 * 10);
    EXPECT_EQ(actor->getAttackValueXX(), 80 + 20 + 20 * 3);
    EXPECT_EQ(actor->getAttackValueXXX(), 80 + 40 + 30 * 2);
    EXPECT_EQ(actor->getExp(), 77);
    EXPECT_EQ(actor->getCurrentExpMax(), 1300);
    actor->initDataWithSaveLevelAndType(HERO_FORM_SUPER_MAN);
    // Power and skill values are read after the change of form, because the normal form has 0 for
    // them on a first run. Here they come to 480, 140 and 3000.
    EXPECT_FLOAT_EQ(actor->getPower(), 280 + 50 * 4);
    EXPECT_EQ(actor->getSkill1Value(), 20 + 60 * 2);
    EXPECT_EQ(actor->getSkill2Value(), 300 + 900 * 3);
    // Saved levels are read once, at creation: an upgrade during the run waits for the next.
    save(SAVE_HP_LEVEL, 9);
    actor->initValues();
    // The newly saved level 9 would give 100 + 100 * (9 + 10) = 2000. Getting 1600 again shows
    // that initValues works from the levels kept since creation, and that the super man form set
    // above no longer counts.
    EXPECT_EQ(actor->getHpMax(), 1600);
}

TEST_F(KXActorStatsTest, ANewHeroJumpsUntilHisFirstStateChangeOnTheFrameSize) {
    startRun();
    // A second hero beside the one of the run, looked at before any frame or state change has
    // touched him.
    KXActor* fresh = KXActor::createActor(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getActorState(), HERO_JUMP);
    EXPECT_EQ(fresh->getAttackState(), ATTACK_NONE);
    EXPECT_EQ(fresh->getCurrentBigSkill(), 0);
    EXPECT_EQ(fresh->getOpacity(), 0);
    EXPECT_FALSE(fresh->getIsOnLand());
    EXPECT_TRUE(fresh->getIsBindX());
    EXPECT_FLOAT_EQ(fresh->getActorGravity(), 3500);
    EXPECT_FLOAT_EQ(fresh->getMaxLeftPosX(), 250);
    EXPECT_EQ(fresh->getMaxJumpTimes(), 2);
    EXPECT_EQ(fresh->getLandCollideType(), 5);
    ASSERT_NE(fresh->getAttackedArray(), nullptr);
    EXPECT_TRUE(fresh->getAttackedArray()->empty());
    const stage::SpriteFrame* frame = stage::SpriteFrameCache::get().spriteFrameByName("game_dj_mb.png");
    ASSERT_NE(frame, nullptr);
    // Until a state change he has the size of the placeholder frame, and his armature stands at
    // the middle of that frame's bottom edge.
    EXPECT_EQ(fresh->getContentSize(), frame->getOriginalSize());

    stage::Armature* armature = fresh->getArmature();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getArmatureName(), "boy1");
    EXPECT_FLOAT_EQ(armature->getScale(), 0.4f);
    EXPECT_FLOAT_EQ(armature->getAnimation()->getSpeedScale(), 1.2f);
    EXPECT_EQ(armature->getPosition(), stage::Vec2(frame->getOriginalSize().width / 2, 0));

    // From the first state change on, the size is the armature's share.
    fresh->updateState(HERO_RUN, false);
    const stage::Size pose = armature->getContentSize();
    // 0.4 is the armature's scale; the width is narrowed by a further 0.8 and the height is not. A
    // pose of 100 by 200 gives a hero of 32 by 80.
    EXPECT_FLOAT_EQ(fresh->getContentSize().width, pose.width * 0.4f * 0.8f);
    EXPECT_FLOAT_EQ(fresh->getContentSize().height, pose.height * 0.4f);
}

TEST_F(KXActorStatsTest, OnlyTypeZeroHasAnArmatureAndAMissingFrameGivesNoHero) {
    EXPECT_STREQ(KXActor::getArmatureName(0), "boy1");
    EXPECT_EQ(KXActor::getArmatureName(1), nullptr);
    EXPECT_STREQ(KXActor::getSuperManName(0), "boy1_bs");
    EXPECT_EQ(KXActor::getSuperManName(1), nullptr);
    // The loading scene's packs hold the placeholder frame: without it, no hero.
    stage::SpriteFrameCache::get().removeSpriteFrameByName("game_dj_mb.png");
    // Creation has to return null and log the frame's name, so a caller must check the result
    // before using it.
    EXPECT_EQ(KXActor::createActor(0), nullptr);
    EXPECT_TRUE(logged("Invalid spriteFrameName: game_dj_mb.png"));
}

TEST_F(KXActorStatsTest, TheCollisionRectangleSitsOnTheArmaturesFeet) {
    startQuietRun();
    KXActor* actor = hero();
    // This first change moves his size from the placeholder frame to the armature, which the
    // rectangle below is measured against.
    actor->updateState(HERO_STAND, false);
    actor->setPosition(stage::Vec2(250, 200));
    const stage::Rect box = actor->boundingBox();
    const stage::Size size = actor->getContentSize();
    EXPECT_FLOAT_EQ(box.width(), size.width);
    EXPECT_FLOAT_EQ(box.height(), size.height);
    // The armature's origin (his feet) is at the bottom middle of the rectangle.
    const stage::Vec2 feet = actor->nodeToParentTransform().apply(actor->getArmature()->getPosition());
    // The anchor tells which point of the armature lies on his feet. With an anchor of (0.5, 0)
    // both offsets vanish: the rectangle's bottom is at the feet's height and its middle at their
    // x. Another anchor shifts the expected values by its share of the size.
    EXPECT_NEAR(box.getMinY(), feet.y - size.height * actor->getArmature()->getAnchorPoint().y, 1e-3);
    EXPECT_NEAR(box.getMidX(), feet.x + size.width * (0.5f - actor->getArmature()->getAnchorPoint().x), 1e-3);
    // His position is the centre of the rectangle, so the edges lie half a size away: a height of
    // 80 around y 200 gives 240 and 160.
    EXPECT_FLOAT_EQ(actor->getUpPos().y, 200 + size.height / 2);
    EXPECT_FLOAT_EQ(actor->getBottomPos().y, 200 - size.height / 2);
    EXPECT_FLOAT_EQ(actor->getRightPos().x, 250 + size.width / 2);
}

}  // namespace
}  // namespace herotest
