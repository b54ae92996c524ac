/*
 * Draws the running scene into a buffer of RGBA bytes and checks single pixels of it. A typical
 * test hangs nodes below scene_, calls render(), which runs the scene and keeps the picture in
 * picture_, and then reads colours with at() in world coordinates, where y points up. The picture
 * is a snapshot, so nodes have to be complete before render(). Textures come from small PNG files
 * written into a temporary folder first. The last tests cover writing and reading PNG files,
 * another design size, and calls that fail.
 */
#include "stage/media/ScreenRenderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "stage/core/Layer.h"
#include "stage/media/ClippingNode.h"
#include "stage/media/DrawNode.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelTTF.h"
#include "stage/media/ParticleSystem.h"
#include "stage/media/PngWriter.h"
#include "stage/media/ProgressTimer.h"
#include "stage/media/ScrollView.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrame.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/GameRandom.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

namespace stage {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
// A pixel that no node covers reads as opaque black, so comparing with this colour also means
// "nothing was drawn here".
constexpr Color4B kBlack{0, 0, 0, 255};

class ScreenRendererTest : public testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        // The scene is only created here. Running it is left to render() or to the test, which can
        // still replace the view beforehand.
        scene_ = Scene::create();
    }

    std::string pathOf(const std::string& name) const { return folder_.file(name); }

    std::string writeFilledPicture(const std::string& name, Color4B colour, int width, int height) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i)
            rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
        std::string path = pathOf(name);
        // The check is an EXPECT because the ASSERT macros return without a value and so do not
        // compile in a function that returns a string.
        EXPECT_TRUE(writePng(path, rgba.data(), width, height));
        return path;
    }

    // A 2 × 2 picture: red, green on the top row; blue, white below.
    std::string writeQuadrantPicture() {
        const std::vector<std::uint8_t> rgba = {255, 0, 0,   255, 0,   255, 0,   255,
                                                0,   0, 255, 255, 255, 255, 255, 255};
        std::string path = pathOf("quadrants.png");
        EXPECT_TRUE(writePng(path, rgba.data(), 2, 2));
        return path;
    }

    void render() {
        runScene(scene_);
        picture_ = ScreenRenderer::renderRunningScene();
        // Four bytes for each pixel of 800 × 480. The index arithmetic in at() depends on exactly
        // this size.
        ASSERT_EQ(picture_.size(), 800u * 480u * 4u);
    }

    // The pixel that shows the world point (x, y).
    Color4B at(float x, float y) const {
        // Fractions are cut off and the row is flipped, because the buffer starts with the top
        // row: at(10, 20) reads column 10 of row 479 − 20 = 459. There is no bounds check, so x
        // must lie in 0 to below 800 and y in 0 to below 480.
        const int column = static_cast<int>(x);
        const int row = 479 - static_cast<int>(y);
        const std::size_t i = (static_cast<std::size_t>(row) * 800 + static_cast<std::size_t>(column)) * 4;
        return {picture_[i], picture_[i + 1], picture_[i + 2], picture_[i + 3]};
    }

    // (x, y) is the lower left corner in the parent's space. The box covers x up to but not
    // including x + w, and likewise for y.
    static LayerColor* layer(Color4B colour, float x, float y, float w, float h) {
        LayerColor* l = LayerColor::create(colour, w, h);
        l->setPosition(x, y);
        return l;
    }

    testing::TempFolder folder_{"screen-renderer"};
    Scene* scene_ = nullptr;
    // The picture at() reads: rows from the top down, each pixel as red, green, blue, alpha. It is
    // empty until a test renders or assigns one.
    std::vector<std::uint8_t> picture_;
};

TEST_F(ScreenRendererTest, ColourLayerFillsItsRectangleWithTheYAxisDown) {
    scene_->addChild(layer(kRed, 10, 20, 100, 50));
    render();
    EXPECT_EQ(at(10, 20), kRed);
    // The last pixel inside on both axes: 10 + 100 − 1 = 109 and 20 + 50 − 1 = 69. Columns from
    // 110 and rows from 70 are already outside.
    EXPECT_EQ(at(109, 69), kRed);
    EXPECT_EQ(at(110, 69), kBlack);
    EXPECT_EQ(at(50, 70), kBlack);
    EXPECT_EQ(at(50, 19), kBlack);
    // World y 20 is picture row 459.
    EXPECT_EQ(picture_[(459 * 800 + 10) * 4], 255);
}

TEST_F(ScreenRendererTest, OpacityAndCascadedColourBlendOverWhatIsBelow) {
    scene_->addChild(layer(kWhite, 0, 0, 200, 200));
    LayerColor* half = layer(kBlue, 0, 0, 100, 100);
    // Blue at 128/255 over white leaves 255 × 127/255 = 127 of red and green, while blue stays at
    // 255. The checks allow a difference of 2 for rounding.
    half->setOpacity(128);
    scene_->addChild(half);
    LayerColor* tinted = layer(kWhite, 100, 0, 100, 100);
    // The parent's colour reaches its children only with cascading switched on. The child's
    // position is relative to the parent, so it covers world x 100 to 150, where (120, 20) is
    // probed.
    tinted->setCascadeColorEnabled(true);
    tinted->setColor(Color3B{255, 0, 0});
    tinted->addChild(layer(kWhite, 0, 0, 50, 50));
    scene_->addChild(tinted);
    render();
    const Color4B mixed = at(50, 50);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.g, 127, 2);
    EXPECT_EQ(mixed.b, 255);
    // The white child takes its parent's red.
    EXPECT_EQ(at(120, 20), kRed);
}

struct SpriteCase {
    const char* name;
    float rotation;
    bool flipX;
    // The colours at the top-left, top-right, bottom-left and bottom-right of the drawn box.
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

// GoogleTest finds this function by argument lookup and uses it to print the parameter, so a
// failure shows the case's name instead of raw bytes.
void PrintTo(const SpriteCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenRendererSpriteTest : public ScreenRendererTest,
                                 public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(ScreenRendererSpriteTest, SpriteShowsItsTexturePixelsThroughItsTransform) {
    const SpriteCase& c = GetParam();
    Sprite* sprite = Sprite::create(writeQuadrantPicture());
    ASSERT_NE(sprite, nullptr);
    // Each of the 2 × 2 texture pixels becomes a 20 × 20 block. The probes lie 5 units inside the
    // corners of the box, away from the seams between blocks, and the two black probes lie 5 units
    // outside it.
    sprite->setScale(20);
    sprite->setPosition(400, 240);  // anchor at the centre: the box is 380..420 × 220..260
    sprite->setRotation(c.rotation);
    sprite->setFlipX(c.flipX);
    scene_->addChild(sprite);
    render();
    EXPECT_EQ(at(385, 255), c.topLeft);
    EXPECT_EQ(at(415, 255), c.topRight);
    EXPECT_EQ(at(385, 225), c.bottomLeft);
    EXPECT_EQ(at(415, 225), c.bottomRight);
    EXPECT_EQ(at(375, 240), kBlack);
    EXPECT_EQ(at(400, 265), kBlack);
}

// A positive rotation turns clockwise: the lower left blue moves to the top left, red to the top
// right, green to the bottom right and white to the bottom left. The names become part of the test
// names, so they have to be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Transforms, ScreenRendererSpriteTest,
                         ::testing::Values(SpriteCase{"upright", 0, false, kRed, kGreen, kBlue, kWhite},
                                           SpriteCase{"flippedX", 0, true, kGreen, kRed, kWhite, kBlue},
                                           SpriteCase{"quarterTurnClockwise", 90, false, kBlue, kRed, kWhite,
                                                      kGreen}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenRendererTest, FrameRectangleAndTrimOffsetPickThePixels) {
    Texture2D* texture = TextureCache::get().addImage(writeQuadrantPicture());
    ASSERT_NE(texture, nullptr);
    // The green pixel alone, trimmed from a 4 × 4 original and sitting right of its centre.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(1, 0, 1, 1), false, Vec2(1, 0), Size(4, 4));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(10);
    sprite->setPosition(100, 100);  // content 100..140; the trimmed pixel at x 125..135, y 115..125
    scene_->addChild(sprite);
    render();
    EXPECT_EQ(at(130, 120), kGreen);
    // Without the trim offset the pixel would span 115 to 125 and cover this point, so black here
    // shows that the offset is applied.
    EXPECT_EQ(at(120, 120), kBlack);
    EXPECT_EQ(at(130, 110), kBlack);
}

TEST_F(ScreenRendererTest, AdditiveBlendAddsToTheScreen) {
    const std::vector<std::uint8_t> grey = {100, 100, 100, 255};
    ASSERT_TRUE(writePng(pathOf("grey.png"), grey.data(), 1, 1));
    scene_->addChild(layer(Color4B{50, 0, 0, 255}, 0, 0, 100, 100));
    // The same grey is drawn twice over the dark red layer, normally at x 0 and additively at x
    // 50. The opaque normal sprite replaces the red and gives 100; the additive one adds to it: 50
    // + 100 = 150 in red, 0 + 100 in green and blue.
    for (bool additive : {false, true}) {
        Sprite* sprite = Sprite::create(pathOf("grey.png"));
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(10);
        sprite->setPosition(additive ? 50 : 0, 0);
        if (additive) sprite->setBlendFunc(BlendFunc::additive());
        scene_->addChild(sprite);
    }
    render();
    EXPECT_EQ(at(5, 5), (Color4B{100, 100, 100, 255}));
    EXPECT_EQ(at(55, 5), (Color4B{150, 100, 100, 255}));
}

TEST_F(ScreenRendererTest, AbsentPictureDrawsABoxColouredByItsNameWithADarkerBorder) {
    auto missing = [](const std::string& name, float x) {
        // A frame without a texture still carries a size and a name: the size gives the box and
        // the name decides its colour.
        SpriteFrame* frame = SpriteFrame::create(nullptr, Rect(0, 0, 40, 30), false, Vec2(), Size(40, 30));
        frame->setName(name);
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(x, 100);
        return sprite;
    };
    scene_->addChild(missing("hero_run.png", 100));
    scene_->addChild(missing("hero_run.png", 200));
    scene_->addChild(missing("coin.png", 300));
    render();
    // The test fixes no particular colour, only relations: equal names give equal fills, the other
    // name a different one, and the border a smaller sum of channels than the fill.
    const Color4B fill = at(120, 115);
    const Color4B border = at(100, 115);
    EXPECT_NE(fill, kBlack);
    EXPECT_EQ(at(220, 115), fill);
    EXPECT_NE(at(320, 115), fill);
    EXPECT_LT(border.r + border.g + border.b, fill.r + fill.g + fill.b);
    // The far corner of the 40 × 30 box belongs to the border, while (101, 101) is already fill,
    // so the border is one pixel wide.
    EXPECT_EQ(at(139, 129), border);
    EXPECT_EQ(at(101, 101), fill);
    EXPECT_EQ(at(140, 115), kBlack);
}

// The parameter says whether the stencil is inverted.
class ScreenRendererClipTest : public ScreenRendererTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenRendererClipTest, ClippingNodeShowsItsChildrenOnlyInsideTheStencil) {
    const bool inverted = GetParam();
    // The stencil is placed in the clipping node's space: its world box is 110..160 × 100..150.
    ClippingNode* clipper = ClippingNode::create(layer(kWhite, 100, 100, 50, 50));
    clipper->setInverted(inverted);
    clipper->setPosition(10, 0);
    // The green child spans 10 to 410 by 0 to 400 and so covers all four probes; whatever differs
    // between them comes from the stencil alone. Had the clipper's shift of 10 been ignored, the
    // box would start at 100, and the probes at x 105 and 155 would swap sides.
    clipper->addChild(layer(kGreen, 0, 0, 400, 400));
    scene_->addChild(clipper);
    render();
    const Color4B inside = inverted ? kBlack : kGreen;
    const Color4B outside = inverted ? kGreen : kBlack;
    EXPECT_EQ(at(125, 125), inside);
    EXPECT_EQ(at(155, 145), inside);
    EXPECT_EQ(at(105, 125), outside);
    EXPECT_EQ(at(125, 155), outside);
}

INSTANTIATE_TEST_SUITE_P(Stencil, ScreenRendererClipTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Inverted" : "Plain"); });

TEST_F(ScreenRendererTest, ScrollViewClipsItsContainerToTheViewRectangle) {
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setPosition(200, 200);
    // The content reaches to 500 on both axes, so the black probes at 350 lie on it but outside
    // the view, which ends at 300.
    view->addChild(layer(kGreen, 0, 0, 300, 300));
    scene_->addChild(view);
    render();
    EXPECT_EQ(at(250, 250), kGreen);
    EXPECT_EQ(at(350, 250), kBlack);
    EXPECT_EQ(at(250, 350), kBlack);
}

struct TimerCase {
    const char* name;
    ProgressTimerType type;
    Vec2 midpoint;
    Vec2 rate;
    bool reverse;
    float percentage;
    // Probes in the timer's 100 × 100 box (placed at 300, 100) and whether each shows.
    std::vector<std::pair<Vec2, bool>> probes;
};

void PrintTo(const TimerCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenRendererTimerTest : public ScreenRendererTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(ScreenRendererTimerTest, ProgressTimerShowsItsPercentage) {
    const TimerCase& c = GetParam();
    ProgressTimer* timer =
        ProgressTimer::create(Sprite::create(writeFilledPicture("bar.png", kWhite, 100, 100)));
    ASSERT_NE(timer, nullptr);
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percentage);
    // Anchored at its lower left corner, so that a probe's world point is simply (300, 100) plus
    // the probe.
    timer->setAnchorPoint(Vec2(0, 0));
    timer->setPosition(300, 100);
    scene_->addChild(timer);
    render();
    for (const auto& [point, shows] : c.probes) {
        // All probes share one EXPECT line; the trace tells which of them failed.
        SCOPED_TRACE(::testing::Message() << "at (" << point.x << ", " << point.y << ")");
        EXPECT_EQ(at(300 + point.x, 100 + point.y), shows ? kWhite : kBlack);
    }
}

// The bar probes sit on both sides of the edge: 29 shows and 31 does not at 30 percent. A radial
// timer starts straight up from the midpoint and runs clockwise, so 25 percent is the upper right
// quarter. Reversed, 75 percent covers upper left, lower left and lower right, and leaves the
// upper right dark. Radial probes sit in the middle of the quarters, away from the dividing lines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScreenRendererTimerTest,
    ::testing::Values(
        TimerCase{"barFromTheLeft",
                  ProgressTimerType::Bar,
                  Vec2(0, 0),
                  Vec2(1, 0),
                  false,
                  30,
                  {{Vec2(5, 50), true}, {Vec2(29, 95), true}, {Vec2(31, 50), false}, {Vec2(90, 5), false}}},
        TimerCase{"barUpwards",
                  ProgressTimerType::Bar,
                  Vec2(0.5f, 0),
                  Vec2(0, 1),
                  false,
                  50,
                  {{Vec2(5, 5), true}, {Vec2(95, 45), true}, {Vec2(50, 55), false}}},
        TimerCase{
            "barEmpty", ProgressTimerType::Bar, Vec2(0, 0), Vec2(1, 0), false, 0, {{Vec2(1, 1), false}}},
        TimerCase{
            "radialQuarter",
            ProgressTimerType::Radial,
            Vec2(0.5f, 0.5f),
            Vec2(1, 1),
            false,
            25,
            {{Vec2(75, 75), true}, {Vec2(25, 75), false}, {Vec2(75, 25), false}, {Vec2(25, 25), false}}},
        TimerCase{"radialThreeQuartersAnticlockwise",
                  ProgressTimerType::Radial,
                  Vec2(0.5f, 0.5f),
                  Vec2(1, 1),
                  true,
                  75,
                  {{Vec2(25, 75), true}, {Vec2(25, 25), true}, {Vec2(75, 25), true}, {Vec2(75, 75), false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenRendererTest, CharacterAtlasDrawsEachCharactersGlyph) {
    // Three 2 × 2 glyphs in a row: red, green, blue for '0', '1', '2'.
    std::vector<std::uint8_t> rgba;
    // Rows have to be the outer loop, because a PNG row runs across all three glyphs: two red, two
    // green and two blue pixels, then the same again.
    for (int row = 0; row < 2; ++row)
        for (Color4B glyph : {kRed, kGreen, kBlue})
            for (int column = 0; column < 2; ++column)
                rgba.insert(rgba.end(), {glyph.r, glyph.g, glyph.b, 255});
    ASSERT_TRUE(writePng(pathOf("digits.png"), rgba.data(), 6, 2));
    // A glyph is picked by its distance from the first character '0', so '2' is the third one,
    // blue. Each glyph is 2 × 10 = 20 wide on screen, which puts the middles at 110, 130 and 150,
    // with nothing from 160 on.
    LabelAtlas* label = LabelAtlas::create("210", pathOf("digits.png"), 2, 2, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2(0, 0));
    label->setScale(10);
    label->setPosition(100, 100);
    scene_->addChild(label);
    LabelAtlas* boxes = LabelAtlas::create("12", pathOf("absent.png"), 2, 2, '0');
    // An absent picture does not make create fail; the label still exists and knows its cell size.
    ASSERT_NE(boxes, nullptr);
    boxes->setAnchorPoint(Vec2(0, 0));
    boxes->setScale(10);
    boxes->setPosition(100, 200);
    scene_->addChild(boxes);
    render();
    EXPECT_EQ(at(110, 110), kBlue);
    EXPECT_EQ(at(130, 110), kGreen);
    EXPECT_EQ(at(150, 110), kRed);
    EXPECT_EQ(at(170, 110), kBlack);
    // Without its picture each character is still a box in its place.
    EXPECT_NE(at(110, 210), kBlack);
    EXPECT_NE(at(130, 210), kBlack);
    EXPECT_EQ(at(150, 210), kBlack);
}

TEST_F(ScreenRendererTest, ParticleSystemShowsItsLiveParticlesAsDots) {
    ParticleConfig config;
    config.duration = -1;
    config.life = 1;
    config.maxParticles = 20;
    ParticleSystem* burst = ParticleSystem::createWithConfig(config);
    ASSERT_NE(burst, nullptr);
    burst->setPosition(400, 240);
    scene_->addChild(burst);
    // render() would take the picture straight after starting the scene. Here frames have to pass
    // in between, so that there are particles to draw.
    runScene(scene_);
    stepFrames(35);
    // Without a live particle the pixel check below could say nothing about how particles are
    // drawn.
    ASSERT_GT(burst->getParticleCount(), 0u);
    picture_ = ScreenRenderer::renderRunningScene();
    EXPECT_NE(at(400, 240), kBlack);
    EXPECT_EQ(at(100, 100), kBlack);
}

TEST_F(ScreenRendererTest, DrawOrderFollowsLocalAndGlobalZ) {
    LayerColor* parent = layer(kRed, 0, 0, 100, 100);
    parent->addChild(layer(kBlue, 0, 0, 50, 100), -1);  // behind the parent
    parent->addChild(layer(kGreen, 50, 0, 50, 100), 1);
    scene_->addChild(parent);
    LayerColor* early = layer(kWhite, 200, 0, 50, 50);
    early->setGlobalZOrder(1);  // added first, drawn above the later one
    scene_->addChild(early);
    scene_->addChild(layer(kBlue, 200, 0, 50, 50));
    render();
    // The blue child covers this point too, so red means that a child with negative z is drawn
    // before its parent.
    EXPECT_EQ(at(25, 50), kRed);
    EXPECT_EQ(at(75, 50), kGreen);
    // Both layers fill the same box. By order of adding, blue would win; the higher global z puts
    // white on top.
    EXPECT_EQ(at(225, 25), kWhite);
}

TEST_F(ScreenRendererTest, InvisibleNodeHidesItsSubtree) {
    LayerColor* hidden = layer(kRed, 0, 0, 100, 100);
    hidden->addChild(layer(kGreen, 0, 0, 50, 50));
    hidden->setVisible(false);
    scene_->addChild(hidden);
    render();
    // This point lies on the child as well, (75, 75) on the parent only, so both are shown to be
    // hidden although only the parent was switched off.
    EXPECT_EQ(at(25, 25), kBlack);
    EXPECT_EQ(at(75, 75), kBlack);
}

TEST_F(ScreenRendererTest, DrawNodeFillsItsPolygonAndBorder) {
    DrawNode* shapes = DrawNode::create();
    const std::vector<Vec2> triangle = {Vec2(0, 0), Vec2(100, 0), Vec2(0, 100)};
    shapes->drawPolygon(triangle, Color4F{1, 0, 0, 1}, 4, Color4F{0, 0, 1, 1});
    shapes->setPosition(200, 100);
    scene_->addChild(shapes);
    render();
    EXPECT_EQ(at(220, 120), kRed);
    // In the node's space this is (90, 90). The slanted edge runs where x + y = 100, and 180 is
    // far beyond it.
    EXPECT_EQ(at(290, 190), kBlack);  // beyond the slanted edge
    // A point on the bottom edge itself, where the border colour replaces the fill.
    EXPECT_EQ(at(250, 100), kBlue);
}

TEST_F(ScreenRendererTest, TrueTypeLabelDrawsInkInsideItsBoxInItsColour) {
    LabelTTF* label = LabelTTF::create("GO 12", "arial", 25);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B{255, 255, 0});
    label->setPosition(400, 240);
    scene_->addChild(label);
    render();
    // The box is in the parent's space, which matches world coordinates here because the label
    // hangs directly below the scene.
    const Rect box = label->boundingBox();
    int inkInside = 0;
    int inkOutside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            const Color4B c = at(static_cast<float>(x), static_cast<float>(y));
            // Every pixel that is not black must have exactly the label's colour, so blended edge
            // pixels would fail. The pixel's centre, at + 0.5, decides whether it counts as inside
            // the box.
            if (c == kBlack) continue;
            EXPECT_EQ(c, (Color4B{255, 255, 0, 255}));
            (box.containsPoint(Vec2(x + 0.5f, y + 0.5f)) ? inkInside : inkOutside)++;
        }
    }
    EXPECT_GT(inkInside, 100);
    EXPECT_EQ(inkOutside, 0);
}

TEST_F(ScreenRendererTest, RunningSceneWrittenAsPngReadsBackTheSame) {
    scene_->addChild(layer(kRed, 0, 0, 400, 240));
    scene_->addChild(layer(Color4B{10, 200, 30, 128}, 300, 200, 200, 200));
    render();
    const std::string file = pathOf("screen.png");
    // The call gets only a path and draws the scene anew, so the comparison below also requires
    // two drawings of an unchanged scene to be identical.
    ASSERT_TRUE(ScreenRenderer::writeRunningScene(file));
    int width = 0, height = 0;
    const std::vector<std::uint8_t> back = readPng(file, width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(back, picture_);
    // Lets at() read the pixels that came back from the file.
    picture_ = back;
    EXPECT_EQ(at(10, 10), kRed);
    // Only the half transparent layer lies here, over black: 200 × 128/255 is about 100, and 10
    // and 30 become 5 and 15. The result is opaque all the same.
    EXPECT_EQ(at(450, 300), (Color4B{5, 100, 15, 255}));
}

TEST_F(ScreenRendererTest, PictureOfTheRunningSceneHasTheDesignSizeTheGameSet) {
    // The view's rectangle is twice the design size, so the checks can tell which of the two
    // decides the size of the picture.
    auto view = std::make_unique<View>("small", Rect(0, 0, 640, 400), 1.0f);
    view->setDesignResolutionSize(320, 200, ResolutionPolicy::ExactFit);
    director().setView(std::move(view));
    scene_->addChild(layer(kRed, 0, 0, 10, 10));
    // render() cannot be used here, because it insists on a picture of 800 × 480.
    runScene(scene_);
    EXPECT_EQ(ScreenRenderer::renderRunningScene().size(), 320u * 200u * 4u);
    const std::string file = pathOf("small.png");
    ASSERT_TRUE(ScreenRenderer::writeRunningScene(file));
    int width = 0, height = 0;
    EXPECT_FALSE(readPng(file, width, height).empty());
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
}

TEST_F(ScreenRendererTest, FailuresAreLoggedNeverThrown) {
    // Starting from 1 makes it visible that a failed read sets both to 0.
    int width = 1, height = 1;
    EXPECT_TRUE(readPng(pathOf("absent.png"), width, height).empty());
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    const std::string damaged = pathOf("damaged.png");
    {
        // A PNG signature and then nothing sound.
        const std::uint8_t bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        std::FILE* out = std::fopen(damaged.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes, 1, sizeof bytes, out);
        // Closing flushes the bytes to disk, so it has to happen before readPng opens the file.
        // The header chunk announces 13 bytes of data that never follow.
        std::fclose(out);
    }
    EXPECT_TRUE(readPng(damaged, width, height).empty());
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    // The folder is not created on the way; writing into a missing one answers false.
    EXPECT_FALSE(writePng(pathOf("no-such-folder/out.png"), pixel, 1, 1));
    EXPECT_FALSE(writePng(pathOf("empty.png"), pixel, 0, 1));
    // A null scene together with a width of 0 gives an empty picture.
    EXPECT_TRUE(ScreenRenderer::render(nullptr, 0, 480).empty());
    // Each message has to name the file concerned.
    EXPECT_TRUE(logged("absent.png"));
    EXPECT_TRUE(logged("damaged.png"));
    EXPECT_TRUE(logged("no-such-folder/out.png"));
}

}  // namespace
}  // namespace stage
