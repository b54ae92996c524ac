// What hits do to enemies: the counts, label, flinch and knock-back, the rules in
// skills and super mode, the weak parts breaking off one by one, and the death
// with its pieces, rewards, task steps and a boss's gifts.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actors/KXNpcFixture.h"
#include "app/SaveId.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/skeletal/Bone.h"
#include "world/ZQComboLayer.h"

namespace {

using npctest::KXNpcFixture;
using stage::Vec2;

// Places a still enemy, hits it or sets its hit points to 0, and compares what changed in the
// enemy, the hero, the map and the control layer. Those last three are shared, so the tests note
// combo, score, kills or box count beforehand and check the difference. Random draws are scripted
// and used up in order, so a script has to stand before the call that draws from it. Results that
// take time, such as a push or a death, show only after the clock is moved on with frames or
// runUntil.
class KXNpcDamageTest : public KXNpcFixture {
protected:
    void SetUp() override {
        KXNpcFixture::SetUp();
        // Far from every enemy: no strike, no push-off.
        placeHero({50, 120});
    }

    // A still enemy whose own fight tick never comes.
    KXNpc* target(int type, const Vec2& at = {500, 120}) {
        KXNpc* npc = place(type, at);
        // Only the fight tick is stopped. The enemy's other updates go on, and the death tests
        // need them: they set the hit points to 0 and let the next frame carry out the death.
        npc->unschedule(&KXNpc::updateForFightLogic);
        return npc;
    }

    static int combo() { return control()->getComboLayer()->getCount(); }
    static stage::Bone* bone(KXNpc* npc, const char* name) { return npc->getArmature()->getBone(name); }
    // A broken part stays in the armature, marked by its tag and made invisible, so both signs are
    // checked. A name the armature does not have gives false as well.
    static bool broken(KXNpc* npc, const char* name) {
        stage::Bone* b = bone(npc, name);
        return b != nullptr && b->getTag() == KXNpc::kBrokenBoneTag && b->getOpacity() == 0;
    }

    // The boxes the map entered in its box list since `before`.
    static std::vector<KXBox*> boxesSince(std::size_t before) {
        std::vector<KXBox*> boxes;
        stage::RefList<KXBox>* list = map()->getBoxArray();
        // This counts on new boxes being appended: whatever stands from index `before` on is new.
        // The caller must take the count before the action under test.
        for (std::size_t i = before; i < list->count(); ++i)
            boxes.push_back(list->at(i));
        return boxes;
    }

    // The kind is added to the base save ids to find the task's own entries. Progress starts at 1,
    // so one counted kill makes it read 2.
    static void startTask(int kind) {
        save(SAVE_TASK_FINISHED, 0);
        save(SAVE_TASK_KILL_PROGRESS + kind, 1);
        save(SAVE_TASK_KILL_DIFFICULTY + kind, 1);
    }
    static int taskProgress(int kind) { return cached(SAVE_TASK_KILL_PROGRESS + kind); }
};

TEST_F(KXNpcDamageTest, AHitCostsHitPointsFlinchesCountsAndShowsTheDamage) {
    KXNpc* npc = target(NPC_BOSS_MOB);
    const int comboBefore = combo();
    const int scoreBefore = control()->score;
    // The draw picks the label's last digit: 0.35 gives 3, and 57 × 10 − 3 is the 567 expected
    // below. The damage itself is not random: 160 − 57 leaves 103 hit points.
    script({0.35});
    npc->beHit(-57, true);
    EXPECT_EQ(npc->getHp(), 160 - 57);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_BE_HIT);
    EXPECT_EQ(movementOf(npc), "be_hit");
    EXPECT_EQ(combo(), comboBefore + 1);
    EXPECT_EQ(control()->score, scoreBefore + 10);
    EXPECT_EQ(lastLabel(), "-567");
    EXPECT_TRUE(npc->isVisible());
    EXPECT_EQ(npc->getArmature()->getOpacity(), 255);

    // The knock-back: 150 to the right in 0.2 s.
    runUntil(sinceStart + 0.25);
    EXPECT_NEAR(npc->getPositionX(), 650, 0.5);

    // The score counts by kind: (type + 1) × 10.
    KXNpc* other = target(NPC_MONSTER2_MOB, {500, 300});
    // The score is read again because the first hit has already added 10. With 130 points for one
    // hit, this kind's type number is 12: (12 + 1) × 10.
    const int before = control()->score;
    other->beHit(-1, false);
    EXPECT_EQ(control()->score, before + 130);
}

TEST_F(KXNpcDamageTest, TheLabelReadsTenTimesTheDamageWithARandomLastDigit) {
    KXNpc* npc = target(NPC_BOSS_KING);
    // These are the two ends of the draw. 0.0 takes nothing off 570, while 0.99 takes off 9 and
    // gives 561, so the label never reads more than ten times the damage.
    for (auto [r, text] : {std::pair{0.0, "-570"}, std::pair{0.99, "-561"}}) {
        script({r});
        npc->beHit(-57, false);
        EXPECT_EQ(lastLabel(), text);
    }
}

// The effect is called directly, without a hit, so damage and flinch play no part. The last row
// repeats the kind that is pushed 150 and jumps at 300, but with the push switched off: that one
// flag cancels both the push and the jump.
TEST_F(KXNpcDamageTest, TheKnockBackDependsOnTheKind) {
    struct Case {
        int type;
        bool backInHit;
        float dx;
        float jump;  // the speed of the jump taken on the ground (0: none)
    } cases[] = {
        {NPC_BOSS_MOB, true, 150, 0},        {NPC_BOSS_KING, true, 150, 0},
        {NPC_PET1_KING, true, 0, 0},         {NPC_PET2_KING, true, 0, 0},
        {NPC_MONSTER4_KING, true, 0, 0},     {NPC_MONSTER5_KING, true, 0, 0},
        {NPC_MONSTER1_KING, true, 150, 300}, {NPC_MONSTER2_KING, true, 50, 200},
        {NPC_MONSTER1_KING, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        KXNpc* npc = target(c.type, {400, 200});
        npc->setIsBackInHit(c.backInHit);
        npc->setIsOnLand(true);
        npc->beHitBackEffect();
        // The speed is read before the clock moves, while it is still the jump's starting speed.
        // The position is checked after 0.35 s, when the push is over.
        EXPECT_FLOAT_EQ(npc->getSpeed(), c.jump);
        runUntil(sinceStart + 0.35);
        EXPECT_NEAR(npc->getPositionX(), 400 + c.dx, 0.5);
        npc->removeFromParent(true);
    }
}

// Combo and score are counted before the hero's state matters. Everything after that is skipped,
// so the hit points stay at 160, the enemy keeps running and no new label appears.
TEST_F(KXNpcDamageTest, WhileTheHeroIsDeadAHitOnlyCountsComboAndScore) {
    KXNpc* npc = target(NPC_BOSS_MOB);
    hero()->setHp(0);
    const int comboBefore = combo();
    const int scoreBefore = control()->score;
    const std::string labelBefore = lastLabel();
    npc->beHit(-57, true);
    EXPECT_EQ(npc->getHp(), 160);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_RUN);
    EXPECT_EQ(combo(), comboBefore + 1);
    EXPECT_EQ(control()->score, scoreBefore + 10);
    EXPECT_EQ(lastLabel(), labelBefore);
}

// Two cases that look alike but differ. A hit on a dead enemy still shows its label but adds no
// combo or score, while a boss in big skill mode ignores the hit entirely, label included.
TEST_F(KXNpcDamageTest, ADeadEnemyOnlyShowsTheLabelAndTheBigSkillTakesNothing) {
    KXNpc* dead = target(NPC_BOSS_MOB);
    dead->setHp(0);
    const int comboBefore = combo();
    const int scoreBefore = control()->score;
    script({0.0});
    dead->beHit(-3, true);
    EXPECT_EQ(lastLabel(), "-30");
    EXPECT_EQ(combo(), comboBefore);
    EXPECT_EQ(control()->score, scoreBefore);

    KXNpc* king = target(NPC_BOSS1_KING, {500, 300});
    // Big skill mode is a separate flag from setIsInBigSkill, which the next two tests use. With
    // that other flag the boss does lose hit points.
    king->setIsInBigSkillMode(true);
    const std::string labelBefore = lastLabel();
    king->beHit(-1000, true);
    EXPECT_EQ(king->getHp(), king->getHpMax());
    EXPECT_EQ(combo(), comboBefore);
    EXPECT_EQ(control()->score, scoreBefore);
    EXPECT_EQ(lastLabel(), labelBefore);
}

TEST_F(KXNpcDamageTest, DuringMostSkillsTheBossTakesDamageWithoutFlinchingOrKillCount) {
    // Skill 2 is left out because a hit ends it; the next test covers that case.
    for (int skill : {0, 1, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(skill);
        KXNpc* boss = target(NPC_BOSS_KING);
        boss->setIsInBigSkill(true);
        boss->setBossSkillType(skill);
        boss->setNpcState(NPC_STATE_RUN);
        const int kills = control()->getKillCount();
        // The hit takes exactly what the boss has left, which is the strictest case: even at 0 hit
        // points the running state, the skill flag and the kill count stay as they were. No frame
        // runs in between, so this shows the effect of the hit alone.
        boss->beHit(-boss->getHp(), true);
        EXPECT_EQ(boss->getHp(), 0);
        EXPECT_EQ(boss->getNpcState(), NPC_STATE_RUN);
        EXPECT_EQ(control()->getKillCount(), kills);
        EXPECT_TRUE(boss->getIsInBigSkill());
        boss->removeFromParent(true);
    }
}

TEST_F(KXNpcDamageTest, AHitBreaksTheLightBallSkillAndTheBossFlinches) {
    KXNpc* boss = target(NPC_PET1_KING);
    boss->setIsInBigSkill(true);
    boss->setBossSkillType(2);
    // An empty node under the skill tag is enough here, since the hit finds the skill's child by
    // its tag. Removing it goes together with clearing the skill flag and setting the skill type
    // back to -1, and the boss then flinches and loses its 10 points as usual.
    boss->addChild(stage::Node::create(), 0, KXNpc::kSkillChildTag);
    boss->beHit(-10, false);
    EXPECT_EQ(boss->getChildByTag(KXNpc::kSkillChildTag), nullptr);
    EXPECT_FALSE(boss->getIsInBigSkill());
    EXPECT_EQ(boss->getBossSkillType(), -1);
    EXPECT_EQ(boss->getNpcState(), NPC_STATE_BE_HIT);
    EXPECT_EQ(boss->getHp(), boss->getHpMax() - 10);
}

TEST_F(KXNpcDamageTest, AKillCountsOnceAndTheEnemyDiesInItsNextUpdate) {
    KXNpc* npc = target(NPC_BOSS_MOB);
    const int kills = control()->getKillCount();
    // 500 is far more than the 160 the enemy has, so this also shows that hit points stop at 0.
    // The kill is counted inside the hit, but the dead state comes only with the next update, and
    // a hit on the dead enemy must not count it again.
    npc->beHit(-500, false);
    EXPECT_EQ(npc->getHp(), 0);
    EXPECT_EQ(control()->getKillCount(), kills + 1);
    frames(1);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_DEAD);
    npc->beHit(-5, false);
    EXPECT_EQ(control()->getKillCount(), kills + 1);
}

TEST_F(KXNpcDamageTest, TheSuperModeBossKeepsItsHitPointsAndDropsAGoldGiftThatFliesToTheHero) {
    KXNpc* boss = target(NPC_BOSS1_KING, {650, 300});
    boss->setInSuperMode(true);
    boss->setIsBackInHit(false);
    boss->setHpMax(999999);
    boss->setHp(999999);
    const std::size_t before = map()->getBoxArray()->count();
    // The order matters: 0.75 makes the gift worth 7 and 0.0 leaves the label at 3000. If the
    // label drew first, its digit would be 7 and it would read -2993.
    script({0.75, 0.0});  // the gift's worth, then the label's digit
    boss->beHit(-300, true);
    EXPECT_EQ(boss->getHp(), 999999);
    const std::vector<KXBox*> gifts = boxesSince(before);
    ASSERT_EQ(gifts.size(), 1u);
    KXBox* gift = gifts[0];
    EXPECT_EQ(gift->getType(), BOX_GIFT_GOLD);
    EXPECT_EQ(gift->getAttackValue(), 7);
    EXPECT_EQ(gift->getParent(), map()->getBoxBatchNode());
    // The gift appears 50 above the boss, which stands at (650, 300). The push was switched off
    // above, so the hit does not move the boss.
    EXPECT_EQ(gift->getPosition(), Vec2(650, 350));
    EXPECT_TRUE(gift->getIsIgnoreGravity());
    EXPECT_TRUE(gift->getIsIgnoreBarrier());
    EXPECT_TRUE(gift->getIsIgnoreBlank());
    EXPECT_FLOAT_EQ(gift->getSpeedScale(), -0.65f);
    EXPECT_TRUE(gift->getIsFlyToDie());
    EXPECT_EQ(gift->getAimNode(), hero());
    EXPECT_FLOAT_EQ(gift->getFlyToAimSpeed(), 750);
    EXPECT_EQ(lastLabel(), "-3000");
    runUntil(sinceStart + 0.25);
    EXPECT_NEAR(gift->getScale(), 1.1f, 1e-3);
}

// ----- Weak parts -----------------------------------------------------------------------------

TEST_F(KXNpcDamageTest, ABossLosesItsPartsOneByOneAsItsHitPointsFall) {
    KXNpc* boss = target(NPC_PET2_KING, {500, 300});
    boss->setHpMax(40000);
    boss->setHp(40000);
    boss->setIsBackInHit(false);
    // With 40000 hit points the thresholds lie at each quarter, and reaching one exactly is
    // enough: 30001 breaks nothing, 30000 breaks the first part. After the third, the last part,
    // "body", stays on even at 1 hit point. Gravity changes only when the wings go, from 350 to
    // 875.
    struct Step {
        int hpAfter;
        int weakRank;
        const char* newlyBroken;
        float gravity;
    } steps[] = {
        {30001, 0, nullptr, 350}, {30000, 1, "ear_r", 350}, {20000, 2, "ear_l", 350},
        {10000, 3, "wings", 875}, {1, 3, nullptr, 875},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hpAfter);
        // The damage is worked out from the hit points left, so each step lands exactly on its
        // target: first 30001 − 40000 = −9999, then −1 to touch the threshold.
        boss->beHit(s.hpAfter - boss->getHp(), false);
        EXPECT_EQ(std::as_const(*boss).getWeakRank(), s.weakRank);
        if (s.newlyBroken != nullptr) {
            EXPECT_TRUE(broken(boss, s.newlyBroken));
        }
        EXPECT_FLOAT_EQ(boss->getGravity(), s.gravity);
        EXPECT_FALSE(broken(boss, "body"));
    }
}

TEST_F(KXNpcDamageTest, OnePartBreaksPerHitEvenWhenAHitPassesTwoThresholds) {
    KXNpc* boss = target(NPC_PET2_KING, {500, 300});
    boss->setHpMax(40000);
    boss->setHp(40000);
    // This leaves 15000, below both 30000 and 20000, yet only the first part goes. The part still
    // owed breaks with the next hit, however small: 1 point is enough.
    boss->beHit(-25000, false);
    EXPECT_TRUE(broken(boss, "ear_r"));
    EXPECT_FALSE(broken(boss, "ear_l"));
    boss->beHit(-1, false);
    EXPECT_TRUE(broken(boss, "ear_l"));
    EXPECT_EQ(std::as_const(*boss).getWeakRank(), 2);
}

TEST_F(KXNpcDamageTest, TheType9BossLosesItsWingsAtHalfAndFightsOnFoot) {
    KXNpc* king = target(NPC_BOSS1_KING, {500, 300});
    // This stops one point above half, where the wings must still hold. The next hit of 1 reaches
    // the threshold, and gravity rises tenfold from 350 to 3500.
    king->beHit(-(king->getHpMax() / 2 - 1), false);
    EXPECT_FALSE(broken(king, "wings"));
    EXPECT_FLOAT_EQ(king->getGravity(), 350);
    king->beHit(-1, false);
    EXPECT_TRUE(broken(king, "wings"));
    EXPECT_FLOAT_EQ(king->getGravity(), 3500);
    // Its flinch now ends running.
    king->animationEvent(king->getArmature(), stage::MovementEventType::Complete, "be_hit");
    EXPECT_EQ(king->getNpcState(), NPC_STATE_RUN);
    EXPECT_FALSE(broken(king, "Layer15"));
}

TEST_F(KXNpcDamageTest, TheType13BossLosesTwoPartsAndSinglePartBossesOnlyFlashRed) {
    KXNpc* hammer = target(NPC_MONSTER2_KING, {500, 300});
    // Two hits of a third each break one part apiece. The third hit leaves 1 hit point and must
    // not break "Layer14", the last part in this boss's order.
    const int third = hammer->getHpMax() / 3;
    hammer->beHit(-third, false);
    EXPECT_TRUE(broken(hammer, "Layer2"));
    hammer->beHit(-third, false);
    EXPECT_TRUE(broken(hammer, "Layer17"));
    hammer->beHit(-(hammer->getHp() - 1), false);
    EXPECT_FALSE(broken(hammer, "Layer14"));

    struct Single {
        int type;
        const char* part;
    } singles[] = {{1, "body"}, {3, "Layer35"}, {11, "Layer32"}, {15, "Layer30"}, {17, "Layer37"}};
    for (const Single& s : singles) {
        SCOPED_TRACE(s.type);
        KXNpc* boss = target(s.type, {500, 200});
        boss->setIsBackInHit(false);
        // Leaving 1 hit point goes as low as a living boss can. A boss with a single part has
        // nothing to lose before it, so the part only flashes.
        boss->beHit(-(boss->getHpMax() - 1), false);
        EXPECT_FALSE(broken(boss, s.part));
        // Red in 0.2 s, white again 0.2 s later.
        runUntil(sinceStart + 0.2);
        // Red shows as green falling while the red channel stays at 255. The limit of 40 rather
        // than 0 leaves room for the frame at which the clock happens to stop.
        EXPECT_LT(bone(boss, s.part)->getColor().g, 40);
        EXPECT_EQ(bone(boss, s.part)->getColor().r, 255);
        runUntil(sinceStart + 0.25);
        EXPECT_EQ(bone(boss, s.part)->getColor(), (stage::Color3B{255, 255, 255}));
        boss->removeFromParent(true);
    }
}

TEST_F(KXNpcDamageTest, PartNamesAnswerByKindRankAndIndex) {
    struct Case {
        int type, rank;
        const char* weak;
        int index;
        const char* piece;
    } cases[] = {
        {NPC_BOSS_MOB, 0, nullptr, 0, "hand_r"},      {NPC_BOSS_MOB, 0, nullptr, 8, "hand_l"},
        {NPC_BOSS_MOB, 0, nullptr, 9, "over"},        {NPC_PET2_KING, 3, "body", 2, "hand"},
        {NPC_PET2_KING, 4, nullptr, 3, "over"},       {NPC_MONSTER2_KING, 2, "Layer14", -1, "over"},
        {NPC_BOSS1_KING, 1, "Layer15", 5, "Layer19"}, {NPC_MONSTER3_MOB, 0, nullptr, 9, "Layer13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        KXNpc* npc = target(c.type);
        const char* weak = npc->getWeakRectName(c.rank);
        if (c.weak == nullptr)
            EXPECT_EQ(weak, nullptr);
        else
            EXPECT_STREQ(weak, c.weak);
        EXPECT_STREQ(npc->getBombPartName(c.index), c.piece);
        npc->removeFromParent(true);
    }
    // Rank -1 stands for the rank the hit points call for.
    KXNpc* boss = target(NPC_PET2_KING);
    // Half the hit points passes two of this boss's quarter thresholds, so the rank is 2 and the
    // part next in line is "wings". At 0 the answer goes back to the first part, not on to "body".
    boss->setHp(boss->getHpMax() / 2);
    EXPECT_STREQ(boss->getWeakRectName(-1), "wings");
    boss->setHp(0);
    EXPECT_STREQ(boss->getWeakRectName(-1), "ear_r");
}

// ----- Death and drops ---------------------------------------------------------------------------

TEST_F(KXNpcDamageTest, AMonsterBurstsIntoPiecesAndRewardsTheKill) {
    startTask(TASK_KILL);
    KXNpc* npc = target(NPC_BOSS_MOB);
    const int kills = control()->getKillCount();
    const int score = control()->score;
    const std::size_t holdersBefore = world()->getChildrenCount();
    // The hit takes exactly the enemy's 160 points. The score then rises twice, 10 for the hit and
    // 10 for the death, which the frame after it carries out.
    npc->beHit(-160, false);
    frames(1);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_DEAD);
    EXPECT_TRUE(npc->getIsRemove());
    EXPECT_FALSE(npc->isScheduled(&KXNpc::updateForSkill));
    EXPECT_EQ(control()->getKillCount(), kills + 1);
    EXPECT_EQ(control()->score, score + 10 + 10);
    EXPECT_EQ(hud()->calls().count("updateChangeBodyPowerWithAdd"), 1);
    EXPECT_FLOAT_EQ(hud()->calls().last("updateChangeBodyPowerWithAdd")[0], 1.0f);
    EXPECT_EQ(taskProgress(TASK_KILL), 2);

    // The pieces fly in a holder above the enemies: the second "body" is not thrown twice.
    stage::RefPtr<stage::Node> holder;
    // The holder is known by its z-order of 1000. The counted reference keeps it alive after it
    // leaves the world, so its parent can still be read at the end of the test.
    for (stage::Node* child : world()->getChildren())
        if (child->getLocalZOrder() == 1000) holder = child;
    ASSERT_TRUE(holder);
    EXPECT_EQ(world()->getChildrenCount(), holdersBefore + 1);
    // This kind's list has nine names, indexes 0 to 8, and "body" stands in it twice, which leaves
    // eight pieces.
    EXPECT_EQ(holder->getChildrenCount(), 8u);
    EXPECT_TRUE(broken(npc, "body"));
    frames(2);
    EXPECT_EQ(effectPlays("sound/Die.ogg"), 1);
    runUntil(sinceStart + 0.9);
    EXPECT_EQ(holder->getParent(), nullptr);
}

TEST_F(KXNpcDamageTest, AKillGivesTheHeroItsExperience) {
    hero()->setLevel(1);
    hero()->setExp(0);
    KXNpc* npc = target(NPC_BOSS_MOB);
    // Setting the hit points directly skips the hit, so the 10 points of experience can only come
    // from the death in the next frame.
    npc->setHp(0);
    frames(1);
    EXPECT_EQ(hero()->getExp(), 10);
}

TEST_F(KXNpcDamageTest, ThePiecesFlyFromTheirBonesWithFourDrawsEach) {
    KXNpc* npc = target(NPC_BOSS_MOB, {500, 200});
    // Where "hand_r" is drawn (bones keep their default pose), in the world holder's space.
    stage::Bone* hand = bone(npc, "hand_r");
    // The start is taken before deathEffect runs, and in the world's space because the holder's
    // pieces are placed there.
    const Vec2 start = world()->convertToNodeSpace(hand->getDisplayRenderNode()->convertToWorldSpace(Vec2()));
    // The first piece's turn, sideways, fall and height; then three more for each other piece.
    script({0.5, 0.75, 0.2, 0.1});
    // Eight pieces with four draws each use 32 values: four scripted above and 28 here. The extra
    // value after them must be the only one left; a piece that drew once more or once less would
    // change that count.
    for (int i = 0; i < 7 * 4; ++i)
        stage::GameRandom::get().pushScriptedUnit(0.5);
    stage::GameRandom::get().pushScriptedUnit(0.0);  // not drawn
    npc->deathEffect();
    EXPECT_EQ(scriptedLeft(), 1u);

    stage::Node* holder = nullptr;
    for (stage::Node* child : world()->getChildren())
        if (child->getLocalZOrder() == 1000) holder = child;
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildrenCount(), 8u);
    // The first child belongs to the first name in the list, "hand_r", so the four values scripted
    // first are the ones that steer it.
    auto* piece = dynamic_cast<stage::Sprite*>(holder->getChildren().front());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getPosition(), start);
    EXPECT_FLOAT_EQ(piece->getScaleX(), npc->getArmature()->getScaleX());
    EXPECT_TRUE(piece->isFrameDisplayed(
        stage::SpriteFrameCache::get().spriteFrameByName(hand->getFirstDisplayFrameName())));
    runUntil(sinceStart + 0.8 + 2 * kFrame);
    // With the scripted draws this is (0.25 × 500 + 100) × 1.5 = 337.5 to the right and 20 + 250 =
    // 270 down. The turn of 0.5 ends at 360 + 150 = 510 degrees. The height draw does not show in
    // the end position.
    const Vec2 flight(((0.75f - 0.5f) * 500 + 100) * 1.5f, -(100 * 0.2f) - 250);
    EXPECT_NEAR(piece->getPositionX(), start.x + flight.x, 0.5);
    EXPECT_NEAR(piece->getPositionY(), start.y + flight.y, 0.5);
    EXPECT_NEAR(piece->getRotation(), 360 + 300 * 0.5f, 0.5);
}

TEST_F(KXNpcDamageTest, ABossDeathProtectsTheHeroAndPaysStonesAndPower) {
    startTask(TASK_BOSS);
    hero()->setGlCount(4);
    hero()->setIsInProtected(false);
    KXNpc* king = target(NPC_BOSS1_KING, {500, 300});
    king->setHp(0);
    frames(1);
    // The hero had 4 stones and gains the boss's type plus one: 9 + 1. The power of 10 follows the
    // same count, as does the 1 for a monster of type 0.
    EXPECT_EQ(hero()->getGlCount(), 4 + 9 + 1);
    EXPECT_TRUE(hero()->getIsInProtected());
    EXPECT_NEAR(hud()->calls().last("updateChangeBodyPowerWithAdd")[0], 10.0, 1e-4);
    EXPECT_EQ(taskProgress(TASK_BOSS), 2);
    frames(2);
    EXPECT_EQ(effectPlays("sound/enemy_dead.mp3"), 1);

    // A transformed hero's power bar gains nothing.
    hero()->setIsSuperMan(true);
    // The call count is taken after the first boss has paid its power, so only the second death
    // could raise it.
    const long calls = hud()->calls().count("updateChangeBodyPowerWithAdd");
    KXNpc* other = target(NPC_BOSS_KING, {500, 200});
    other->setHp(0);
    frames(1);
    EXPECT_EQ(hud()->calls().count("updateChangeBodyPowerWithAdd"), calls);
}

TEST_F(KXNpcDamageTest, ABeatenBossThrowsItsRowOfGifts) {
    KXNpc* boss = target(NPC_BOSS_KING, {500, 200});
    const std::size_t before = map()->getBoxArray()->count();
    // The gifts are thrown directly, without a death, so only this row of four enters the box
    // list. They start together at the boss + (50, 100) and spread out from there.
    boss->throwGiftWithType(4);
    const std::vector<KXBox*> gifts = boxesSince(before);
    ASSERT_EQ(gifts.size(), 4u);
    const int types[] = {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_TY_BS, BOX_GIFT_TY_YQ};
    const int worth[] = {100, 8, 1, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gifts[i]->getType(), types[i]);
        EXPECT_EQ(gifts[i]->getAttackValue(), worth[i]);
        EXPECT_EQ(gifts[i]->getParent(), map()->getBoxBatchNode());
        EXPECT_FALSE(gifts[i]->getIsIgnoreGravity());
        EXPECT_FALSE(gifts[i]->getIsIgnoreBarrier());
        EXPECT_TRUE(gifts[i]->getIsIgnoreBlank());
        EXPECT_FLOAT_EQ(gifts[i]->getSpeedScale(), -0.25f);
        EXPECT_EQ(gifts[i]->getPosition(), Vec2(550, 300));
    }
    // Each jumps to the boss + (120 i, 30 |i − 1| + 90) in 0.3 s (falling on its own after).
    for (KXBox* gift : gifts)
        gift->setIsIgnoreGravity(true);
    runUntil(sinceStart + 0.3 + 2 * kFrame);
    // The row ends at (500, 320), (620, 290), (740, 320) and (860, 350). Gravity was switched off
    // above so that the fall does not change these positions.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gifts[i]->getPosition(), Vec2(500 + 120.0f * i, 200 + 30.0f * std::abs(i - 1) + 90)) << i;
}

TEST_F(KXNpcDamageTest, InABlackHoleRunABossThrowsEightGiftsAndTheLastRowRepeatsItself) {
    registry()->setGameType(GAME_BLACK_HOLE);
    struct Case {
        int type;
        std::vector<int> gifts;
    } cases[] = {
        {NPC_BOSS_KING,
         {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_TY_BS, BOX_GIFT_TY_YQ, BOX_GIFT_GOLD, BOX_GIFT_STONE,
          BOX_GIFT_SPECIAL_1, BOX_GIFT_SPECIAL_2}},
        {NPC_BOSS1_KING,
         {BOX_GIFT_HZ_1, BOX_GIFT_STONE, BOX_GIFT_HZ_2, BOX_GIFT_HZ_3, BOX_GIFT_HZ_1, BOX_GIFT_STONE,
          BOX_GIFT_HZ_2, BOX_GIFT_HZ_3}},
        {NPC_MONSTER2_KING,
         {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_HZ_1, BOX_GIFT_HZ_2, BOX_GIFT_HZ_1, BOX_GIFT_STONE,
          BOX_GIFT_HZ_2, BOX_GIFT_HZ_3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        KXNpc* boss = target(c.type, {500, 300});
        // The count is taken anew for each boss, so gifts thrown by the bosses before it are not
        // counted as its own.
        const std::size_t before = map()->getBoxArray()->count();
        boss->setHp(0);
        frames(1);
        const std::vector<KXBox*> gifts = boxesSince(before);
        ASSERT_EQ(gifts.size(), c.gifts.size());
        for (std::size_t i = 0; i < gifts.size(); ++i)
            EXPECT_EQ(gifts[i]->getType(), c.gifts[i]) << i;
    }
}

TEST_F(KXNpcDamageTest, InThePlaneTheGiftsStayInTheAir) {
    // The plane alone makes the difference: the same boss and the same call gave gifts that fall
    // in the test of the row above.
    hero()->setIsInPlane(true);
    KXNpc* boss = target(NPC_BOSS_KING, {500, 200});
    const std::size_t before = map()->getBoxArray()->count();
    boss->throwGiftWithType(4);
    for (KXBox* gift : boxesSince(before))
        EXPECT_TRUE(gift->getIsIgnoreGravity());
    hero()->setIsInPlane(false);
}

TEST_F(KXNpcDamageTest, AMonsterThrowsNoGifts) {
    KXNpc* npc = target(NPC_BOSS_MOB);
    const std::size_t before = map()->getBoxArray()->count();
    // The same call that makes a boss throw four gifts adds nothing for a monster, so the kind is
    // checked inside throwGiftWithType and not left to its caller.
    npc->throwGiftWithType(4);
    EXPECT_EQ(map()->getBoxArray()->count(), before);
}

}  // namespace
