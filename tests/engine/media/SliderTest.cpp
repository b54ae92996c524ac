/*
 * Checks how a slider turns values and touches into thumb position, progress width and
 * ValueChanged events. The fixture registers three pictures and runs a scene; makeSlider puts a
 * slider into that scene with a handler that appends the sender and value of an event to two
 * vectors. The tests then drive the slider through setValue or simulated touches and compare the
 * recorded list, so the number and order of events count as much as the values.
 */
#include "stage/media/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "PictureFixtures.h"
#include "stage/media/Sprite.h"

namespace stage {
namespace {

// The settings panel's volume slider: a 200 × 20 track, a 30 × 30 thumb, anchor
// (0.5, 1) at (440, 300), so the track spans x 340..540 and y 280..300.
class SliderTest : public testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        addFile("set/shzh_ank.png", testing::patternPng(200, 20));
        addFile("set/shzh_ant.png", testing::patternPng(200, 20));
        addFile("set/shzh_an.png", testing::patternPng(30, 30));
        scene = Scene::create();
        runScene(scene);
    }

    // The range is set before the value because setValue clamps to the range in force. The
    // recording handler goes on last; attached earlier, it would put savedValue at the front of
    // the lists the tests compare.
    Slider* makeSlider(float savedValue) {
        Slider* slider = Slider::create("set/shzh_ank.png", "set/shzh_ant.png", "set/shzh_an.png");
        slider->setAnchorPoint(Vec2(0.5f, 1));
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        slider->setPosition(440, 300);
        slider->getBackground()->setLocalZOrder(-1);
        slider->getProgress()->setLocalZOrder(-20);
        slider->getThumb()->setLocalZOrder(30);
        scene->addChild(slider);
        slider->setValue(savedValue);
        slider->addEventHandler(Slider::EventType::ValueChanged,
                                [this](Ref* sender, Slider::EventType event) {
                                    senders.push_back(sender);
                                    EXPECT_EQ(event, Slider::EventType::ValueChanged);
                                    values.push_back(static_cast<Slider*>(sender)->getValue());
                                });
        return slider;
    }

    Scene* scene = nullptr;
    std::vector<Ref*> senders;
    std::vector<float> values;
};

TEST_F(SliderTest, SettingTheValueSendsValueChangedToTheHandlersRegisteredThen) {
    Slider* slider = makeSlider(0.5f);
    EXPECT_TRUE(values.empty());  // set before the handler came: nothing saved while building

    slider->setValue(0.75f);
    slider->setValue(0.75f);
    slider->setValue(2.0f);
    slider->setValue(-1.0f);
    // An equal value is reported again, and the value is clamped before the handler reads it: 2.0
    // arrives as 1.0 and -1.0 as 0.0.
    EXPECT_EQ(values, (std::vector<float>{0.75f, 0.75f, 1.0f, 0.0f}));
    EXPECT_EQ(senders.front(), slider);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
}

TEST_F(SliderTest, ThePartsAreReachableAndTheirLocalZDecidesTheirOrder) {
    Slider* slider = makeSlider(0.25f);
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    // Sorted by the z values from makeSlider: progress -20, background -1, thumb 30.
    const std::vector<Node*> order = {slider->getProgress(), slider->getBackground(), slider->getThumb()};
    EXPECT_EQ(slider->getChildren(), order);

    // The thumb stands at the value, the progress picture is cut there.
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 50);
    // A value of 0.25 on the 200 wide track gives 50. The texture rect is cut to the same width,
    // so the picture is cropped, not squeezed.
    EXPECT_FLOAT_EQ(slider->getProgressWidth(), 50);
    auto* progress = dynamic_cast<Sprite*>(slider->getProgress());
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->getTextureRect().size.width, 50);
    slider->setValue(1);
    EXPECT_FLOAT_EQ(progress->getTextureRect().size.width, 200);
}

TEST_F(SliderTest, DraggingTheThumbSendsValueChangedContinuously) {
    Slider* slider = makeSlider(0.5f);
    touchBegan(1, 440, 290);  // on the thumb
    EXPECT_TRUE(slider->isSelected());
    touchMoved(1, 490, 290);
    touchMoved(1, 600, 295);  // past the right end
    touchEnded(1, 600, 295);

    // A touch at x gives (x - 340) / 200: 440 is 0.5, 490 is 0.75, and 600 would be 1.3 but stops
    // at 1. Press and release send an event too, even when the value stays the same, which makes
    // four. These fractions are exact as floats, so plain equality works.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_FALSE(slider->isSelected());
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 200);

    touchBegan(1, 440, 200);  // below the slider
    touchEnded(1, 440, 200);
    EXPECT_EQ(values.size(), 4u);
}

TEST_F(SliderTest, HandlersAddedOrRemovedDuringAnEventDoNotHearIt) {
    Slider* slider = makeSlider(0);
    int lateCalls = 0;
    int removedCalls = 0;
    // Only the address is used, as the key by which removeHandlersOf finds the second handler.
    int owner = 0;
    // Runs on both setValue calls and adds another late handler each time. The handler it removes
    // is still waiting for its turn in the first event, so it must be skipped there and not merely
    // from the next event on.
    slider->addEventHandler(Slider::EventType::ValueChanged, [&](Ref*, Slider::EventType) {
        slider->addEventHandler(Slider::EventType::ValueChanged,
                                [&](Ref*, Slider::EventType) { ++lateCalls; });
        slider->removeHandlersOf(&owner);
    });
    slider->addEventHandler(
        Slider::EventType::ValueChanged, [&](Ref*, Slider::EventType) { ++removedCalls; }, &owner);

    slider->setValue(0.3f);
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(removedCalls, 0);
    slider->setValue(0.4f);
    // The handler added during the first event runs now. The one added during this event has to
    // wait, or the count would be 2.
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(SliderTest, ADisabledOrHiddenSliderIgnoresTouchesButTakesValuesFromCode) {
    Slider* slider = makeSlider(0.5f);
    slider->setEnabled(false);
    touchBegan(1, 440, 290);
    touchMoved(1, 490, 290);
    touchEnded(1, 490, 290);
    EXPECT_TRUE(values.empty());

    slider->setEnabled(true);
    slider->setVisible(false);
    touchBegan(1, 440, 290);
    touchEnded(1, 440, 290);
    EXPECT_TRUE(values.empty());

    slider->setValue(0.1f);
    EXPECT_EQ(values, (std::vector<float>{0.1f}));
}

TEST_F(SliderTest, AMissingPartBuildsNoSliderAndAnEmptyRangeIsRefused) {
    EXPECT_EQ(Slider::create(nullptr, Node::create(), Node::create()), nullptr);
    EXPECT_TRUE(logged("a slider needs"));

    Slider* slider = makeSlider(0.5f);
    // The range is 0 to 1, so a maximum of 0 would meet the minimum and a minimum of 1 would meet
    // the maximum. Both calls leave the range as it was.
    slider->setMaximumValue(0);
    slider->setMinimumValue(1);
    EXPECT_FLOAT_EQ(slider->getMinimumValue(), 0);
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 1);
}

}  // namespace
}  // namespace stage
