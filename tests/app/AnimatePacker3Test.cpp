/*
 * Feeds animation packs to the packer as in-memory files and checks what reaches the animation
 * cache, the frame cache and the log. The fixture registers a sheet list first; a test then adds a
 * pack that names this sheet, has the packer load it, and looks the animations up by name, in the
 * cache or through getAnimate. The packer and the caches are shared objects, so tests that load
 * several packs in a loop reset the services for each one and register the sheet again before the
 * pack. One test loads a pack from the asset folder instead.
 */
#include "app/AnimatePacker3.h"

#include <string>
#include <utility>
#include <vector>

#include "app/Singleton.h"
#include "stage/media/Animate.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "support/GameFixtures.h"

namespace {

using stage::AnimationCache;
using stage::FileUtils;
using stage::SpriteFrameCache;

// A sheet list of 10 × 10 frames whose picture is absent (the frames still load).
std::string sheetList(const std::vector<std::string>& frames) {
    // The frames share one rectangle and differ only by name, so tests tell them apart by name
    // alone. Names go into the XML unescaped and must not hold markup characters.
    std::string text = "<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const std::string& frame : frames) {
        text += "<key>" + frame + "</key><dict>";
        text += "<key>frame</key><string>{{0,0},{10,10}}</string>";
        text += "<key>offset</key><string>{0,0}</string>";
        text += "<key>rotated</key><false/>";
        text += "<key>sourceSize</key><string>{10,10}</string></dict>";
    }
    text += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
    text += "<key>textureFileName</key><string>absent.png</string></dict></dict></plist>";
    return text;
}

class AnimatePacker3Test : public apptest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        // The sheet lies in packs/ because the packs name it bare, as sheet.plist, and a bare name
        // is looked up in the folder of the pack.
        FileUtils::get().addVirtualFile("packs/sheet.plist",
                                        sheetList({"a1.png", "a2.png", "a3.png", "a4.png"}));
    }

    static AnimatePacker3* packer() { return Singleton<AnimatePacker3>::getInstance(); }

    // The pack is registered under a name and then loaded by that name, so the packer reads it
    // through FileUtils like a file on disk. The sheet has to be registered before this call.
    static void load(const std::string& name, const std::string& pack) {
        FileUtils::get().addVirtualFile(name, pack);
        packer()->loadAnimations(name.c_str());
    }

    // An absent animation and one without frames both give 0, so an expected 0 means that nothing
    // can be played under the name.
    static std::size_t frameCount(const char* name) {
        stage::Animation* animation = AnimationCache::get().animationByName(name);
        return animation != nullptr ? animation->getFrameCount() : 0;
    }
};

// The tags are mixed: spin has three spriteFrame children and one frame child, and flash sits in
// an anim element. The expected counts of 4 and 1 hold only if siblings are read whatever their
// tag.
constexpr const char* kTwoAnimations = R"(<pack>
  <plists><plist>sheet.plist</plist></plists>
  <animations>
    <animation>
      <name>spin</name>
      <delay>0.05</delay>
      <spriteFrame>a1.png</spriteFrame>
      <spriteFrame>a2.png</spriteFrame>
      <frame>a3.png</frame>
      <spriteFrame>a4.png</spriteFrame>
    </animation>
    <anim>
      <name>flash</name>
      <delay>0.1</delay>
      <spriteFrame>a4.png</spriteFrame>
    </anim>
  </animations>
</pack>)";

// The frame names of an animate's run, one per 0.05 s frame.
std::vector<std::string> shownFrames(stage::Sprite* sprite, int frames) {
    std::vector<std::string> names;
    for (int i = 0; i < frames; ++i) {
        // The step comes before the reading, so the frame shown when the function is entered is
        // not part of the result.
        stage::Director::get().step(0.05f);
        // A sprite without a frame adds an empty name, which keeps one entry per step.
        names.push_back(sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "");
    }
    return names;
}

TEST_F(AnimatePacker3Test, RegistersEveryAnimationOfThePackWithSiblingsOfAnyName) {
    load("packs/two.xml", kTwoAnimations);

    // The key is the pack's folder joined to the bare sheet name, not the name as the pack writes
    // it.
    EXPECT_TRUE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded("packs/sheet.plist"));
    EXPECT_EQ(frameCount("spin"), 4u);
    EXPECT_EQ(frameCount("flash"), 1u);
    EXPECT_FLOAT_EQ(AnimationCache::get().animationByName("flash")->getDelayPerUnit(), 0.1f);
}

TEST_F(AnimatePacker3Test, AnAnimateShowsEachFrameOnceAtTheDelay) {
    load("packs/two.xml", kTwoAnimations);

    stage::Scene* scene = stage::Scene::create();
    stage::Sprite* sprite = stage::Sprite::create();
    scene->addChild(sprite);
    runScene(scene);

    stage::Animate* animate = packer()->getAnimate("spin");
    ASSERT_NE(animate, nullptr);
    // Four frames of 0.05 s each make 0.2 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.2f);
    sprite->runAction(animate);
    director().step(0);  // the animate's first step
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "a1.png");
    // The zero step already showed a1.png, so these four steps end at 0.05, 0.10, 0.15 and 0.20 s.
    // The first three bring a2, a3 and a4; the last reaches the duration and stays on a4 instead
    // of starting over.
    EXPECT_EQ(shownFrames(sprite, 4), (std::vector<std::string>{"a2.png", "a3.png", "a4.png", "a4.png"}));
    // The action is taken off the sprite in the same step that finishes it.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimatePacker3Test, EveryCallGivesAnIndependentActionAndUnknownNamesGiveNull) {
    load("packs/two.xml", kTwoAnimations);

    stage::Animate* first = packer()->getAnimate("spin");
    stage::Animate* second = packer()->getAnimate("spin");
    ASSERT_NE(first, nullptr);
    // An action keeps its own target and elapsed time, so two sprites need two of them. The frame
    // data is not duplicated: both actions point to the one cached animation.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getAnimation(), second->getAnimation());

    EXPECT_EQ(packer()->getAnimate("nothing"), nullptr);
    // A null name is accepted and answered with null, like an unknown one.
    EXPECT_EQ(packer()->getAnimate(nullptr), nullptr);
    EXPECT_TRUE(logged("no animation named 'nothing'"));
}

TEST_F(AnimatePacker3Test, ALaterPackReplacesAnAnimationOfTheSameName) {
    load("packs/two.xml", kTwoAnimations);
    // The root and sheet elements have other tags than in the first pack, and the sheet is still
    // found through them.
    load("packs/again.xml", R"(<p><s><x>sheet.plist</x></s><animations><animation>
        <name>spin</name><delay>0.2</delay><spriteFrame>a3.png</spriteFrame>
        </animation></animations></p>)");

    // Replacing is per name and complete: spin goes from 4 frames to 1 rather than to 5, while
    // flash, which the second pack does not mention, keeps its frame.
    EXPECT_EQ(frameCount("spin"), 1u);
    EXPECT_EQ(frameCount("flash"), 1u);
}

TEST_F(AnimatePacker3Test, ASheetNamedBareLoadsFromThePacksFolder) {
    // From here names are resolved against the real asset folder, so this pack and its sheet come
    // from disk.
    FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
    packer()->loadAnimations("effect/effect_anima.xml");

    EXPECT_TRUE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded("effect/effect.plist"));
    EXPECT_EQ(frameCount("attack_bomb1"), 4u);
    EXPECT_NE(packer()->getAnimate("attack_bomb1"), nullptr);
}

// Malformed packs: what can be read is registered, the rest is skipped with a log line.
TEST_F(AnimatePacker3Test, MalformedPacksAreSkippedWithALogLine) {
    struct Case {
        const char* what;
        const char* pack;
        std::vector<std::pair<const char*, std::size_t>> frames;  // animation → frame count (0: absent)
        const char* logFragment;
    };
    // Bad parts are dropped at the smallest level that works. For the frames a1, zz, an empty
    // entry and a2, only zz and the empty one go, leaving 2. An animation without a delay goes as
    // a whole, whether the element is missing (spin) or empty (flash), and so does one whose
    // frames are all unknown. The unnamed sheet entry leaves spin without known frames, hence 0.
    const std::vector<Case> cases = {
        {"not XML", "<pack><plists>", {{"spin", 0}}, "not a readable animation pack"},
        {"an empty root", "<pack/>", {}, "lists no sprite sheets"},
        {"no animations element",
         "<pack><plists><plist>sheet.plist</plist></plists></pack>",
         {},
         "has no <animations> element"},
        {"an animation without a name",
         "<pack><l><p>sheet.plist</p></l><animations>"
         "<animation><delay>0.1</delay><spriteFrame>a1.png</spriteFrame></animation>"
         "<animation><name>ok</name><delay>0.1</delay><spriteFrame>a1.png</spriteFrame></animation>"
         "</animations></pack>",
         {{"ok", 1}},
         "an animation has no name"},
        {"an animation without a delay",
         "<pack><l><p>sheet.plist</p></l><animations>"
         "<animation><name>spin</name><spriteFrame>a1.png</spriteFrame></animation>"
         "<animation><name>flash</name><delay/><spriteFrame>a1.png</spriteFrame></animation>"
         "</animations></pack>",
         {{"spin", 0}, {"flash", 0}},
         "animation 'flash' has no delay"},
        {"a frame no sheet brought",
         "<pack><l><p>sheet.plist</p></l><animations>"
         "<animation><name>spin</name><delay>0.1</delay><spriteFrame>a1.png</spriteFrame>"
         "<spriteFrame>zz.png</spriteFrame><spriteFrame/><spriteFrame>a2.png</spriteFrame></animation>"
         "</animations></pack>",
         {{"spin", 2}},
         "names frame 'zz.png' that no sheet brought"},
        {"only frames no sheet brought",
         "<pack><l><p>sheet.plist</p></l><animations>"
         "<animation><name>spin</name><delay>0.1</delay><spriteFrame>zz.png</spriteFrame></animation>"
         "</animations></pack>",
         {{"spin", 0}},
         "animation 'spin' has no frame, not registered"},
        {"a sheet entry without a name",
         "<pack><l><p/></l><animations>"
         "<animation><name>spin</name><delay>0.1</delay><spriteFrame>a1.png</spriteFrame></animation>"
         "</animations></pack>",
         {{"spin", 0}},
         "a sprite-sheet entry without a file name"},
        {"an empty file", "", {}, "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, an animation registered by an earlier case would still be found in a
        // later one, and a spin expected to be absent could show the earlier frame count.
        resetServices();
        clearLog();
        FileUtils::get().addVirtualFile("packs/sheet.plist", sheetList({"a1.png", "a2.png"}));
        load("packs/bad.xml", c.pack);
        for (const auto& [name, count] : c.frames)
            EXPECT_EQ(frameCount(name), count) << name;
        // The log was cleared at the start of the round, so a match comes from this case.
        EXPECT_TRUE(logged(c.logFragment));
    }
}

// The delay is read as atof reads it: the leading number, 0 when there is none.
TEST_F(AnimatePacker3Test, TheDelayTextIsReadAsItsLeadingNumber) {
    struct Case {
        const char* delay;
        float expected;
    };
    // Text without a number counts as a delay of 0 and the animation is kept, unlike an empty
    // delay element, which keeps the animation from being registered.
    const Case cases[] = {{"0.05", 0.05f}, {" 0.1", 0.1f}, {"0.2s", 0.2f}, {"fast", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        resetServices();
        clearLog();
        FileUtils::get().addVirtualFile("packs/sheet.plist", sheetList({"a1.png", "a2.png"}));
        load("packs/delay.xml",
             std::string("<pack><l><p>sheet.plist</p></l><animations><animation>"
                         "<name>spin</name><delay>") +
                 c.delay +
                 "</delay><spriteFrame>a1.png</spriteFrame><spriteFrame>a2.png</spriteFrame>"
                 "</animation></animations></pack>");
        stage::Animation* animation = AnimationCache::get().animationByName("spin");
        ASSERT_NE(animation, nullptr);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.expected);
        EXPECT_EQ(animation->getFrameCount(), 2u);
        // This checks both ways: the line must appear for "fast", the one case with 0, and must
        // not appear for the three that start with a number, "0.2s" included.
        EXPECT_EQ(logged("has delay 'fast', read as 0"), c.expected == 0);
    }
}

TEST_F(AnimatePacker3Test, AMissingPackLoadsNothing) {
    // A name without a file and a null name both return without registering anything.
    packer()->loadAnimations("packs/missing.xml");
    packer()->loadAnimations(nullptr);
    EXPECT_EQ(AnimationCache::get().getAnimationCount(), 0u);
}

}  // namespace
