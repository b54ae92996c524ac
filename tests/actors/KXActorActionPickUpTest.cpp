// What the road objects the hero touches do to him: the pick-ups and their timed
// effects (flight, giant form, magnet), rides, hazards, and what a flying,
// riding, giant or attacking hero smashes instead.

#include "actors/KXActorActionFixture.h"
#include "world/KXControlLayer.h"

namespace heroacttest {
namespace {

// Most tests here hand the hero an object through collideWithGift and read the result at once, so
// the moment of a touch is the test's choice. Timed effects are then checked by running the clock
// to just before and just after their expected end.
class KXActorActionPickUpTest : public KXActorActionFixture {
protected:
    void SetUp() override {
        KXActorActionFixture::SetUp();
        standingHero();
        // Zeroed last, because standingHero steps a frame; absolute times such as runUntil(4.45)
        // count from here.
        sinceStart = 0;
    }

    // An object over the hero, handed to him as the object pass would; kept out
    // of the map's list, so that the stopped map's pass does not meet it again.
    static KXBox* touched(int kind) {
        KXBox* box = KXBox::createBox(kind);
        EXPECT_NE(box, nullptr) << "box kind " << kind;
        box->setPosition(hero()->getPosition());
        control()->addChild(box);
        return box;
    }

    // Finds a label by its exact text among the effect layer's children. Children of other types
    // fail the cast and are skipped; null means that no such label is showing.
    static stage::Node* labelShowing(const std::string& text) {
        for (stage::Node* child : effects()->getChildren()) {
            auto* atlas = dynamic_cast<stage::LabelAtlas*>(child);
            if (atlas != nullptr && atlas->getString() == text) return atlas;
        }
        return nullptr;
    }
};

TEST_F(KXActorActionPickUpTest, EachPickUpGivesItsEffectAndLeavesTheRoad) {
    struct Case {
        int kind;
        bool removed;
    };
    // Fire is the one object in this table that stays on the road after the touch; the others are
    // removed.
    for (const Case& c : {Case{BOX_COIN, true}, Case{BOX_HEAL, true}, Case{BOX_MAGNET, true},
                          Case{BOX_SHIELD, true}, Case{BOX_TIME_PLUS, true}, Case{BOX_GIFT_GOLD, true},
                          Case{BOX_RATTAN, true}, Case{BOX_FIRE, false}}) {
        SCOPED_TRACE(c.kind);
        hero()->setHp(100);
        // Protection left from an earlier case would keep the rattan or the fire from hurting, so
        // it is switched off before each touch.
        hero()->setIsInProtected(false);
        const float clock = control()->getTimeRemain();
        KXBox* object = touched(c.kind);
        EXPECT_TRUE(hero()->collideWithGift(object));
        EXPECT_TRUE(object->getIsGiveCoin());
        EXPECT_EQ(object->getIsRemove(), c.removed);
        const int hurt = 100 - object->getAttackValue();
        // Heal adds 130 to the 100 set above, giving 230. Rattan and fire take off the object's
        // own attack value, and the remaining kinds leave the hit points alone.
        const int hp = c.kind == BOX_HEAL ? 230 : (c.kind == BOX_RATTAN || c.kind == BOX_FIRE ? hurt : 100);
        EXPECT_EQ(hero()->getHp(), hp);
        EXPECT_EQ(hero()->getIsAutoCoin(), c.kind == BOX_MAGNET);
        EXPECT_EQ(hero()->getIsWithDefense(), c.kind == BOX_SHIELD);
        EXPECT_FLOAT_EQ(control()->getTimeRemain(), clock + (c.kind == BOX_TIME_PLUS ? 15 : 0));
        if (c.kind == BOX_TIME_PLUS) {
            stage::Node* label = labelShowing(".15");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getPosition(), stage::Vec2(480, 398));
        }
        // The magnet and the shield outlast their own case, so both are ended here; otherwise the
        // next kind would fail the checks that they are off.
        hero()->setIsAutoCoin(false);
        hero()->hideDefense();
    }
}

TEST_F(KXActorActionPickUpTest, AHealOfAFullHeroIsCappedAtHisMaximum) {
    hero()->setHp(250);
    hero()->collideWithGift(touched(BOX_HEAL));
    // 250 plus the heal's 130 would be 380, so the result stops at the maximum of 300.
    EXPECT_EQ(hero()->getHp(), 300);
}

TEST_F(KXActorActionPickUpTest, TheFlyPickUpFliesFourAndAHalfSecondsWithTheMapsBoost) {
    EXPECT_TRUE(hero()->collideWithGift(touched(BOX_FLY)));
    EXPECT_TRUE(hero()->getIsFlying());
    EXPECT_EQ(hero()->getActorState(), HERO_FLY);
    EXPECT_FLOAT_EQ(hero()->getLandSpeedChangeValue(), 400);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 700);
    // The flight ends at 4.5 s, and the checks sit 0.05 s to either side. Just before the end the
    // landing flag is already up while he still flies.
    runUntil(4.45);
    EXPECT_TRUE(hero()->getIsFlying());
    EXPECT_TRUE(hero()->getIsWillLand());
    runUntil(4.55);
    EXPECT_FALSE(hero()->getIsFlying());
    EXPECT_EQ(hero()->getActorState(), HERO_JUMP);
    EXPECT_FLOAT_EQ(hero()->getActorGravity(), KXActor::kGravity);
}

// Rounds and warning take 1 s each. For 4 seconds that is 0.5 + 3 + 1 = 4.5 s; for 1 second one
// round is still flown, so 0.5 + 1 + 1 = 2.5 s.
TEST_F(KXActorActionPickUpTest, AFlightOfTSecondsLastsHalfASecondPlusTMinusOneRoundsPlusItsWarning) {
    struct Case {
        float seconds;
        double lasts;
    };
    // The super mode's 14 s flight lasts 14.5 s; below 2 s a flight lasts as one of 2 s.
    for (const Case& c : {Case{1, 2.5}, Case{2, 2.5}, Case{4, 4.5}, Case{8, 8.5}, Case{14, 14.5}}) {
        SCOPED_TRACE(c.seconds);
        // The flights follow one another on the same clock, so each is measured from its own
        // start.
        const double start = sinceStart;
        hero()->fly(c.seconds, true);
        runUntil(start + c.lasts - 0.05);
        EXPECT_TRUE(hero()->getIsFlying());
        runUntil(start + c.lasts + 0.05);
        EXPECT_FALSE(hero()->getIsFlying());
    }
}

TEST_F(KXActorActionPickUpTest, TheMagnetPullsCoinsWithinFourHundredPointsForFourSeconds) {
    hero()->autoCoin(4);
    struct Case {
        float distance;
        bool pulled;
    };
    // The two distances lie one point to either side of the 400 point reach.
    for (const Case& c : {Case{399, true}, Case{401, false}}) {
        SCOPED_TRACE(c.distance);
        KXBox* coin = addBox(BOX_COIN, hero()->getPosition() + stage::Vec2(c.distance, 0));
        hero()->autoCoinGet(coin);
        EXPECT_EQ(coin->getIsFlyToDie(), c.pulled);
        if (c.pulled) {
            EXPECT_FLOAT_EQ(coin->getFlyToAimSpeed(), 1000);
        }
    }
    // A second magnet does not extend the first.
    runUntil(2.0);
    // If this call restarted the magnet, it would last until 6.0 s; the check at 4.05 s finds it
    // off, so the first call's 4 s stand.
    hero()->autoCoin(4);
    runUntil(4.05);
    EXPECT_FALSE(hero()->getIsAutoCoin());
    KXBox* late = addBox(BOX_COIN, hero()->getPosition() + stage::Vec2(100, 0));
    hero()->autoCoinGet(late);
    EXPECT_FALSE(late->getIsFlyToDie());
}

TEST_F(KXActorActionPickUpTest, FlyingOrRidingSmashesPickUpsWithoutTheirEffect) {
    struct Case {
        const char* how;
        int kind;
        bool handled;
    };
    // The bounce stone shows the difference between the modes: a flying hero leaves it unhandled
    // and on the road, while one on the motorbike smashes it.
    for (const Case& c : {Case{"flying", BOX_MAGNET, true}, Case{"flying", BOX_HEAL, true},
                          Case{"flying", BOX_TIME_PLUS, true}, Case{"flying", BOX_BOUNCE_STONE, false},
                          Case{"motorbike", BOX_BOUNCE_STONE, true}, Case{"plane", BOX_HEAL, true}}) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.kind));
        const std::string how = c.how;
        // Sets the flags directly, one true per case, so that no flight timer or ride start-up
        // takes part.
        hero()->setIsFlying(how == "flying");
        hero()->setIsInCar(how == "motorbike");
        hero()->setIsInPlane(how == "plane");
        hero()->setHp(100);
        const float clock = control()->getTimeRemain();
        const int bumps = soundPlays(SOUND_BUMP_GIFT);
        KXBox* object = touched(c.kind);
        EXPECT_EQ(hero()->collideWithGift(object), c.handled);
        EXPECT_EQ(object->getIsRemove(), c.handled);
        EXPECT_EQ(hero()->getHp(), 100);
        EXPECT_FALSE(hero()->getIsAutoCoin());
        EXPECT_FLOAT_EQ(control()->getTimeRemain(), clock);
        frames(1);
        // The count is compared with the one taken before the touch, a frame later because queued
        // sounds reach the audio engine then. Of the three modes, the motorbike alone plays this
        // sound.
        EXPECT_EQ(soundPlays(SOUND_BUMP_GIFT), bumps + (how == "motorbike" ? 1 : 0));
        hero()->setIsFlying(false);
        hero()->setIsInCar(false);
        hero()->setIsInPlane(false);
        runUntil(sinceStart + 0.3);
    }
}

TEST_F(KXActorActionPickUpTest, TheGiantSmashesThePickUpsButTakesCoinsRidesAndGifts) {
    // The untransformed hero must go first, because the change to the strong form is not undone
    // between the rounds.
    for (bool transformed : {false, true}) {
        SCOPED_TRACE(transformed);
        if (transformed) {
            ASSERT_TRUE(hero()->changeSuperMan());
        }
        hero()->huge(5);
        EXPECT_TRUE(hero()->getIsHuge());
        // The giant form is 1.5 times the figure's usual scale: 0.4 becomes 0.6, and 0.5 becomes
        // 0.75 when transformed.
        EXPECT_FLOAT_EQ(hero()->getArmature()->getScale(), transformed ? 0.75f : 0.6f);
        // Walks the kinds by their numeric values, so a kind added between these two ends is
        // tested as well and has to be smashed without effect.
        for (int kind = BOX_GRAVBOOT_SHIELD; kind <= BOX_SHIELD; ++kind) {
            SCOPED_TRACE(kind);
            hero()->setHp(100);
            KXBox* object = touched(kind);
            EXPECT_TRUE(hero()->collideWithGift(object));
            EXPECT_TRUE(object->getIsRemove());
            EXPECT_EQ(hero()->getHp(), 100);
            EXPECT_FALSE(hero()->getIsFlying());
            EXPECT_FALSE(hero()->getIsAutoCoin());
            EXPECT_FALSE(hero()->getIsWithDefense());
        }
        KXBox* gift = touched(BOX_GIFT_STONE);
        EXPECT_TRUE(hero()->collideWithGift(gift));
        EXPECT_TRUE(gift->getIsRemove());
        // huge(5) holds for 6 s in all: he is still giant at 5.95 s and back to his usual scale by
        // 6.05 s.
        runUntil(sinceStart + 5.95);
        EXPECT_TRUE(hero()->getIsHuge());
        runUntil(sinceStart + 0.1);
        EXPECT_FALSE(hero()->getIsHuge());
        EXPECT_FLOAT_EQ(hero()->getArmature()->getScale(), transformed ? 0.5f : 0.4f);
    }
    // A ride ends the giant form.
    hero()->huge(5);
    hero()->collideWithGift(touched(BOX_MOTORBIKE));
    EXPECT_TRUE(hero()->getIsInCar());
    EXPECT_FALSE(hero()->getIsHuge());
}

TEST_F(KXActorActionPickUpTest, AnAttackingHeroBreaksABreakableCrateARunningOneIsBlockedByIt) {
    for (bool attacking : {false, true}) {
        SCOPED_TRACE(attacking);
        // The state is set directly instead of through attack(), so the crate is broken by the
        // touch and not by an attack's strike.
        hero()->setActorState(attacking ? HERO_ATTACK : HERO_RUN);
        const int hits = soundPlays(SOUND_HIT);
        KXBox* crate = touched(BOX_CRATE);
        EXPECT_EQ(hero()->collideWithGift(crate), attacking);
        EXPECT_EQ(crate->getIsRemove(), attacking);
        frames(1);
        EXPECT_EQ(soundPlays(SOUND_HIT), hits + (attacking ? 1 : 0));
        runUntil(sinceStart + 0.3);
    }
}

TEST_F(KXActorActionPickUpTest, FireHurtsOncePerSecondOfTouch) {
    KXBox* fire = touched(BOX_FIRE);
    const int damage = 20;
    fire->setAttackValue(damage);
    hero()->setHp(300);
    // Touched in every frame for 2.9 s: at 0, 1.0 and 2.0 s, after each protection.
    for (int i = 0; i < 203; ++i) {
        hero()->collideWithGift(fire);
        frames(1);
    }
    EXPECT_EQ(hero()->getHp(), 300 - 3 * damage);
    EXPECT_FALSE(fire->getIsRemove());
}

TEST_F(KXActorActionPickUpTest, IceThatCannotBeDestroyedFreezesAndHurts) {
    KXBox* ice = touched(BOX_ICE);
    // Being indestructible does not keep the ice on the road: the touch takes 30 of the 300
    // points, freezes the hero and still removes it.
    ice->setIsCanBeDestroyed(false);
    ice->setAttackValue(30);
    hero()->setHp(300);
    EXPECT_TRUE(hero()->collideWithGift(ice));
    EXPECT_EQ(hero()->getActorState(), HERO_FROZEN);
    EXPECT_EQ(hero()->getHp(), 270);
    EXPECT_TRUE(ice->getIsRemove());
}

}  // namespace
}  // namespace heroacttest
