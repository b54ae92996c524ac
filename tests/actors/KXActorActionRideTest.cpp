// The hero's rides: the motorbike and the plane take the armature's place and
// his collision box, protect him, last their seconds plus the warning, and end
// at once (and only once) when a flight starts; the plane shoots by itself.

#include "actors/KXActorActionFixture.h"
#include "hud/KXGameHud.h"

namespace heroacttest {
namespace {

// Puts the hero on each ride through ride(), which picks inCar or inPlane by the box kind, and
// then watches what the ride does to him, the map, the HUD and the effects. Most checks run once
// for the motorbike and once for the plane, with the small helpers translating the kind into the
// matching flag or tag. Time is counted in sinceStart, which SetUp clears, so the absolute times
// given to runUntil count from there. Tests that loop over both kinds must end the first ride by
// hand before the second can start.
class KXActorActionRideTest : public KXActorActionFixture {
protected:
    void SetUp() override {
        KXActorActionFixture::SetUp();
        // He stays where the ride puts him.
        hero()->setIsIgnoreGravity(true);
        hero()->setSpeed(0);
        sinceStart = 0;
    }

    // The HUD's speed offer: a fresh object of the ride's kind at (80, 150), added nowhere.
    static KXBox* offeredRide(int kind) {
        KXBox* box = KXBox::createBox(kind);
        box->setPosition(stage::Vec2(80, 150));
        return box;
    }

    static void ride(int kind, float seconds) {
        if (kind == BOX_MOTORBIKE)
            hero()->inCar(seconds, offeredRide(kind));
        else
            hero()->inPlane(seconds, offeredRide(kind));
    }

    static bool riding(int kind) {
        return kind == BOX_MOTORBIKE ? hero()->getIsInCar() : hero()->getIsInPlane();
    }
    static int rideTag(int kind) {
        return kind == BOX_MOTORBIKE ? KXActor::kMotorbikeTag : KXActor::kPlaneTag;
    }
    static int rideActionTag(int kind) {
        return kind == BOX_MOTORBIKE ? KXActor::kCarActionTag : KXActor::kPlaneActionTag;
    }

    static int childrenTagged(int tag) {
        int count = 0;
        for (stage::Node* child : hero()->getChildren())
            count += child->getTag() == tag;
        return count;
    }
};

TEST_F(KXActorActionRideTest, ARideTakesTheArmaturesPlaceAndTheCollisionBoxAndProtectsTheHero) {
    for (int kind : {BOX_MOTORBIKE, BOX_PLANE}) {
        SCOPED_TRACE(kind);
        // Read before the ride, because taking it moves him: the box's (80, 150) lies in his own
        // coordinates, and he is expected to end up at that point in the world.
        const stage::Vec2 start = hero()->convertToWorldSpace(stage::Vec2(80, 150));
        // The call log keeps growing across both passes, so each pass compares with its own
        // starting count.
        const long controls = hud()->calls().count("changeControls");
        ride(kind, 10);
        EXPECT_TRUE(riding(kind));
        EXPECT_FALSE(hero()->getArmature()->isVisible());
        EXPECT_TRUE(hero()->getIsProtected());
        EXPECT_EQ(hero()->getPosition(), start);
        stage::Node* picture = hero()->getChildByTag(rideTag(kind));
        ASSERT_NE(picture, nullptr);
        // The picture's box is in the hero's coordinates, so it has to go through his world
        // transform before it can equal his collision box.
        EXPECT_EQ(hero()->boundingBox(), hero()->nodeToWorldTransform().apply(picture->boundingBox()));
        EXPECT_EQ(hud()->calls().count("changeControls"), controls + 1);
        EXPECT_TRUE(effects()->getWind()->isActive());
        frames(1);
        // The ride ends by the flight that a relive or a pick-up would start.
        hero()->fly(2, true);
        // Calling the flight's end by hand and then dropping his actions keeps a timed end of this
        // pass from firing in the next one.
        hero()->flyCallBack();
        hero()->stopAllActions();
        hero()->setIsIgnoreGravity(true);
    }
}

TEST_F(KXActorActionRideTest, ARideTakenInTheGiantFormsWarningKeepsTheArmatureHidden) {
    for (int kind : {BOX_MOTORBIKE, BOX_PLANE}) {
        SCOPED_TRACE(kind);
        hero()->huge(5);
        // Half-way through the warning's blinks.
        runUntil(sinceStart + 5.5);
        ASSERT_TRUE(hero()->getIsHuge());
        ride(kind, 10);
        EXPECT_FALSE(hero()->getIsHuge());
        const double start = sinceStart;
        // The blinks still had half a second to go, and a leftover blink would show the armature
        // again. A single check could fall on a hidden moment, so every frame of a full second is
        // looked at.
        while (sinceStart < start + 1.0) {
            ASSERT_FALSE(hero()->getArmature()->isVisible()) << sinceStart - start;
            frames(1);
        }
        hero()->fly(2, true);
        hero()->flyCallBack();
        hero()->stopAllActions();
        hero()->setIsIgnoreGravity(true);
        EXPECT_TRUE(hero()->getArmature()->isVisible());
    }
}

TEST_F(KXActorActionRideTest, TheMotorbikeLastsItsSecondsAndItsWarningPlaysItsMusicAndRamsEnemies) {
    ride(BOX_MOTORBIKE, 10);
    EXPECT_EQ(musicPlays(soundFile(SOUND_MUSIC_2021), true), 1);
    // A second ride while it runs changes nothing.
    hero()->inCar(12, offeredRide(BOX_MOTORBIKE));
    // The refused offer asked for 12 s. Had it been taken, there would be two pictures here and
    // the ride would outlast the 11.05 s check below.
    EXPECT_EQ(childrenTagged(KXActor::kMotorbikeTag), 1);
    EXPECT_EQ(musicPlays(soundFile(SOUND_MUSIC_2021), true), 1);

    // Placed 20 points inside the corner of the box the motorbike gave him, so the two overlap
    // without any movement.
    KXNpc* monster = addEnemy(0, hero()->boundingBox().origin + stage::Vec2(20, 20));
    frames(2);
    EXPECT_TRUE(monster->getIsRemove());

    // 10 s of riding and 1 s of warning make 11 s; the two checks stand 0.05 s on either side of
    // that.
    runUntil(10.95);
    EXPECT_TRUE(hero()->getIsInCar());
    const int runMusic = musicPlays(kDefaultRunMusic, true);
    runUntil(11.05);
    EXPECT_FALSE(hero()->getIsInCar());
    EXPECT_EQ(musicPlays(kDefaultRunMusic, true), runMusic + 1);
    EXPECT_EQ(hero()->getChildByTag(KXActor::kMotorbikeTag), nullptr);
    EXPECT_TRUE(hero()->getArmature()->isVisible());
    EXPECT_FALSE(effects()->getWind()->isActive());
}

TEST_F(KXActorActionRideTest, TheMotorbikesButtonsJumpAndRestartTheExhaustFire) {
    ride(BOX_MOTORBIKE, 10);
    // The ordinary double jump: he hopped out of the start flight, so this is his second.
    hero()->carJump();
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 800);
    // 123 is only a marker: a further jump would set the speed to 800 again, so an unchanged 123
    // proves that it was refused.
    hero()->setSpeed(123);
    hero()->carJump();
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 123);
    frames(1);
    EXPECT_EQ(soundPlays(SOUND_DRIFT), 1);

    stage::Node* fire = hero()->getChildByTag(KXActor::kMotorbikeTag)->getChildByTag(11);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getOpacity(), 0);
    const float speed = map()->getSpeed();
    hero()->carSpeedUp();
    EXPECT_EQ(fire->getOpacity(), 255);
    // One running action both now and after the second press shows that the old burn is replaced,
    // not stacked. Two at once would both work on the opacity.
    EXPECT_EQ(fire->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 700);
    EXPECT_FLOAT_EQ(map()->getSpeed(), speed + 700);
    // Pressed again, the fire starts anew.
    runUntil(sinceStart + 0.5);
    hero()->carSpeedUp();
    EXPECT_EQ(fire->getOpacity(), 255);
    EXPECT_EQ(fire->getNumberOfRunningActions(), 1u);
}

TEST_F(KXActorActionRideTest, ThePlaneFliesWithoutGravityShootsAtMostOnceAFrameAndLandsAtItsEnd) {
    ride(BOX_PLANE, 15);
    EXPECT_FLOAT_EQ(hero()->getActorGravity(), 0);
    EXPECT_EQ(hero()->getActorState(), HERO_STAND);
    EXPECT_EQ(map()->getFlyToSkySpeed(), 3);
    // At 1/70 s the 0.055 s timer fires every fourth frame.
    std::size_t shots = 0;
    // 70 frames are one second, and 70 / 4 = 17.5, hence 17 or 18 shots.
    for (int i = 0; i < 70; ++i) {
        frames(1);
        const std::size_t now = shotsOf(BOX_PLANE_BULLET).size();
        // The difference is unsigned, so a shot dropping out of the list would wrap to a huge
        // number and fail here too.
        EXPECT_LE(now - shots, 1u);
        shots = now;
    }
    EXPECT_GE(shots, 17u);
    EXPECT_LE(shots, 18u);
    EXPECT_EQ(shotsOf(BOX_PLANE_BULLET).front()->getAttackValue(), 43);
    // In frames of 0.1 s it fires once in every frame.
    for (int i = 0; i < 5; ++i) {
        // These long steps bypass frames(), so sinceStart is moved on by hand; otherwise the
        // runUntil times below would come 0.5 s late.
        stage::ArmatureDataManager::get().waitForLoader();
        director().step(0.1f);
        sinceStart += 0.1;
        EXPECT_EQ(shotsOf(BOX_PLANE_BULLET).size(), ++shots);
    }

    // The 15 s are over and the 1 s warning begins: he is set down at (200, 380) and the map's
    // value goes from 3 to 6, but he counts as riding until 16 s.
    runUntil(15.05);
    EXPECT_EQ(hero()->getPosition(), stage::Vec2(200, 380));
    EXPECT_EQ(map()->getFlyToSkySpeed(), 6);
    EXPECT_TRUE(hero()->getIsInPlane());
    runUntil(16.05);
    EXPECT_FALSE(hero()->getIsInPlane());
    EXPECT_FLOAT_EQ(hero()->getActorGravity(), KXActor::kGravity);
    EXPECT_EQ(hero()->getChildByTag(KXActor::kPlaneTag), nullptr);
    // The following 0.95 s would bring about sixteen more shots if the timer had outlived the
    // plane.
    shots = shotsOf(BOX_PLANE_BULLET).size();
    runUntil(17.0);
    EXPECT_EQ(shotsOf(BOX_PLANE_BULLET).size(), shots);
}

TEST_F(KXActorActionRideTest, AFlightEndsARideAtOnceAndItsOwnEndNeverComes) {
    for (int kind : {BOX_MOTORBIKE, BOX_PLANE}) {
        SCOPED_TRACE(kind);
        ride(kind, 3);
        frames(1);
        // Taken after the ride began, since the start itself calls changeControls once.
        const long controls = hud()->calls().count("changeControls");
        hero()->fly(4, false);
        EXPECT_FALSE(riding(kind));
        EXPECT_EQ(hero()->getChildByTag(rideTag(kind)), nullptr);
        EXPECT_EQ(hero()->getActionByTag(rideActionTag(kind)), nullptr);
        EXPECT_EQ(hud()->calls().count("changeControls"), controls + 1);
        const std::size_t shots = shotsOf(BOX_PLANE_BULLET).size();
        // The ride's own end would have come at 3 + 1 = 4 s, so 4.2 s is late enough to show a
        // second changeControls if it were still pending.
        runUntil(sinceStart + 4.2);
        EXPECT_EQ(hud()->calls().count("changeControls"), controls + 1);
        EXPECT_EQ(shotsOf(BOX_PLANE_BULLET).size(), shots);
        hero()->flyCallBack();
        hero()->stopAllActions();
        hero()->setIsIgnoreGravity(true);
    }
}

}  // namespace
}  // namespace heroacttest
