/*
 * Turns requests for bursts, hit animations, floating text and banners into short-lived nodes that
 * clean up after themselves. Particle bursts come from pools built once in initData, where having
 * no parent marks a system as free. Sprites, labels and the banner are created per call from table
 * rows or a frame name, and their action sequence ends in callBackToRemoveAnySender. Sprites that
 * ride with the road are also kept in scrollingEffects, which update shifts by the map's scroll.
 * The pools, sublayers, list and wind exist only after initData has run.
 */
#include "world/KXEffectLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/AnimatePacker3.h"
#include "app/Singleton.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/media/Animate.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "stage/media/Sprite.h"
#include "stage/platform/GameRandom.h"
#include "world/BannerCrossing.h"
#include "world/KXEffectLayerTables.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace {

constexpr const char* kTag = "effects";

// The wind is a child of this layer's parent, so this order ranks it among the parent's children
// and not among the effects here.
constexpr int kWindZOrder = 999;
constexpr stage::Vec2 kWindPosition = {750, 240};
constexpr float kWindRotation = -90;

constexpr int kWinBannerFirst = 1;
constexpr int kWinBannerLast = 7;

}  // namespace

// initData walks the pool table with the class's own count of 16, so a table of another size must
// stop the build before it can be read past its end or left partly unused.
static_assert(kParticlePoolCount == 16, "the effect layer keeps one pool per particle list");

KXEffectLayer* KXEffectLayer::create() {
    return stage::createObject<KXEffectLayer>();
}

// Gives back the references that initData took with retain. The null checks cover a layer
// destroyed before initData ran, when neither the pools nor the list exist.
KXEffectLayer::~KXEffectLayer() {
    for (ParticlePool*& pool : particlePools)
        if (pool != nullptr) pool->release();
    if (scrollingEffects != nullptr) scrollingEffects->release();
}

bool KXEffectLayer::init() {
    return stage::Layer::init();
}

void KXEffectLayer::onEnter() {
    stage::Layer::onEnter();
}

void KXEffectLayer::onExit() {
    stage::Layer::onExit();
}

void KXEffectLayer::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    // An unfreeze enters the layer again but never comes here; this guards a second add.
    if (dataReady) return;
    // Set before the build starts, so a repeated call returns early and cannot fill the pools
    // twice or add a second wind and second sublayers.
    dataReady = true;
    initData();
}

// Object Pool: everything a pooled system needs is set here, once. A fired
// system is only moved and restarted; its end removes it from the layer,
// which frees it for the next burst.
stage::ParticleSystem* KXEffectLayer::makePooledParticle(const char* file) {
    stage::ParticleSystem* system = stage::ParticleSystem::create(file);
    if (system == nullptr) return nullptr;
    // A pooled system must stay idle until playAnimateForBomb places it and calls resetSystem.
    system->stopSystem();
    // This is what returns a system to its pool: once finished it leaves its parent, and
    // getParticleFromArray looks for exactly that. Without it each system could be fired only
    // once.
    system->setAutoRemoveOnFinish(true);
    // Rates at or below the cap keep the value from their file; only higher ones are lowered.
    if (system->getEmissionRate() > kParticleEmissionCap) system->setEmissionRate(kParticleEmissionCap);
    return system;
}

void KXEffectLayer::initData() {
    for (int i = 0; i < kPoolCount; ++i) {
        if (particlePools[i] == nullptr) {
            particlePools[i] = ParticlePool::create();
            // The pool is held in a plain pointer, so this reference keeps it alive until the
            // destructor releases it.
            particlePools[i]->retain();
        }
        for (int n = 0; n < kParticlePoolTable[i].count; ++n)
            particlePools[i]->append(makePooledParticle(kParticlePoolTable[i].file));
    }

    wind = stage::ParticleSystem::create("lz/lz_szspeed.plist");
    if (wind) {
        // The wind is set up once and left stopped; showWindEffect and hideWindEffect later only
        // restart and stop this same system.
        wind->setRotation(kWindRotation);
        wind->setPosition(kWindPosition);
        wind->stopSystem();
        if (getParent() != nullptr)
            getParent()->addChild(wind.get(), kWindZOrder);
        else
            STAGE_LOG_WARN(kTag, "effect layer without a parent: the wind is not shown");
    }

    // The lower layer is added before the upper one at the same z order, so upper effects draw
    // over lower ones. Both must exist before any sprite effect is played.
    lowerEffectLayer = stage::Layer::create();
    addChild(lowerEffectLayer);
    upperEffectLayer = stage::Layer::create();
    addChild(upperEffectLayer);

    scrollingEffects = stage::RefList<stage::Node>::create();
    scrollingEffects->retain();

    // Scheduled last because update walks scrollingEffects without a null check.
    scheduleUpdate();
}

// --- particle bursts ---------------------------------------------------------------

stage::ParticleSystem* KXEffectLayer::getParticleFromArray(ParticlePool* pool, const char* file) {
    if (pool == nullptr) return nullptr;
    stage::ParticleSystem* taken = nullptr;
    // The first parentless system wins. Null entries are skipped, so a particle file that failed
    // to load costs a slot but does not break the search.
    for (stage::ParticleSystem* system : *pool) {
        if (system != nullptr && system->getParent() == nullptr) {
            taken = system;
            break;
        }
    }
    if (taken == nullptr) {
        if (file == nullptr) return nullptr;
        taken = makePooledParticle(file);
        if (taken == nullptr) return nullptr;
        pool->append(taken);
    }
    // Adding the system is also what marks it as taken, so a second request in the same frame gets
    // a different one.
    addChild(taken, kParticleBurstZOrder);
    return taken;
}

void KXEffectLayer::playAnimateForBomb(const stage::Vec2& pos, int kind) {
    const BombParticleLook& burst = bombParticleLook(kind);
    for (int i = 0; i < burst.poolCount; ++i) {
        // The null file forbids growth: when every system of the pool is still playing, this part
        // of the burst is dropped and the loop goes on with the kind's next pool.
        stage::ParticleSystem* system = getParticleFromArray(particlePools[burst.pools[i]], nullptr);
        if (system == nullptr) continue;
        system->setPosition(pos);
        system->resetSystem();
    }
}

// --- hit animations ----------------------------------------------------------------

stage::FiniteTimeAction* KXEffectLayer::thenRemove(std::vector<stage::FiniteTimeAction*> steps) {
    // A null step, such as the animation of a kind that names none, is dropped here so that the
    // removal at the end still runs.
    steps.erase(std::remove(steps.begin(), steps.end(), nullptr), steps.end());
    steps.push_back(stage::CallFuncN::create([this](stage::Node* node) { callBackToRemoveAnySender(node); }));
    return stage::Sequence::create(steps);
}

static stage::Animate* packedAnimation(const char* name) {
    if (name == nullptr) return nullptr;
    return Singleton<AnimatePacker3>::getInstance()->getAnimate(name);
}

stage::Sprite* KXEffectLayer::makeBombSprite(const BombSpriteLook& look, const stage::Vec2& pos) {
    stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(look.frame);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(pos);
    sprite->setAnchorPoint(look.anchor);
    sprite->setScale(look.scaleX, look.scaleY);
    sprite->setRotation(look.rotation);
    // The no-tint value means the picture keeps its own colours, so setColor is left out.
    if (!(look.color == kEffectNoTint)) sprite->setColor(look.color);
    if (look.opacity != 255) sprite->setOpacity(look.opacity);
    return sprite;
}

// The animation of a kind; a kind with variants draws its number first and then
// the jitter of its scale (applied to the sprite by the caller).
static stage::Animate* bombAnimation(const BombSpriteLook& look) {
    if (look.variants <= 0) return packedAnimation(look.animation);
    const double r = stage::GameRandom::get().nextUnit();
    // Maps a draw from 0 up to but not including 1 onto 1..variants. With 3 variants a draw of 0.5
    // gives 1.5, cut to 1, plus 1, so number 2.
    const int number = static_cast<int>(r * look.variants) + 1;
    char name[64];
    // For a kind with variants the table's animation name is a format pattern that takes the
    // number; without variants it is used as it stands.
    std::snprintf(name, sizeof name, look.animation, number);
    return packedAnimation(name);
}

stage::FiniteTimeAction* KXEffectLayer::bombSpriteMotion(const BombSpriteLook& look, float delay) {
    using namespace stage;
    switch (look.motion) {
        case EffectMotion::Animate:
            return thenRemove({bombAnimation(look)});
        case EffectMotion::AnimateSliding:
            return thenRemove({Spawn::create(bombAnimation(look), MoveBy::create(0.5f, Vec2(-100, 0)))});
        case EffectMotion::AnimateLate:
            // The sprite starts hidden, set by playAnimateForBombSprite, so it appears only when
            // the delay is over.
            return thenRemove(
                {DelayTime::create(delay), Show::create(), bombAnimation(look), FadeOut::create(0.05f)});
        case EffectMotion::AnimateGrowing:
            return thenRemove({Spawn::create(bombAnimation(look), ScaleTo::create(0.3f, 2.5f))});
        case EffectMotion::FadeOut:
            return thenRemove({FadeOut::create(0.25f)});
        case EffectMotion::Rise:
            // The steps run one after the other: 0.4 s of rising, then 0.5 s of fading in place,
            // so the sprite is removed after 0.9 s.
            return thenRemove({MoveBy::create(0.4f, Vec2(0, 50)), FadeOut::create(0.5f)});
        case EffectMotion::Beam:
            // Beams need two sprites and are sent to playBeam before this method is called.
            break;
    }
    return nullptr;
}

void KXEffectLayer::addBombSprite(stage::Sprite* sprite, const BombSpriteLook& look,
                                  stage::FiniteTimeAction* motion) {
    sprite->runAction(motion);
    // Membership in this list is what makes update move the sprite; callBackToRemoveAnySender
    // takes it out again.
    if (look.scrollsWithRoad) scrollingEffects->append(sprite);
    stage::Layer* target = look.layer == EffectTarget::Upper ? upperEffectLayer : lowerEffectLayer;
    target->addChild(sprite);
}

// Draws a beam as two independent sprites: one waits at the start point and then travels to the
// target, the other marks the impact there. If one frame is missing the other still plays.
void KXEffectLayer::playBeam(const BombSpriteLook& look, const stage::Vec2& from, const stage::Vec2& to,
                             float delay) {
    using namespace stage;
    Sprite* start = makeBombSprite(look, from);
    Sprite* end = Sprite::createWithSpriteFrameName(kBeamEndFrame);
    if (start != nullptr) {
        addBombSprite(
            start, look,
            thenRemove({DelayTime::create(delay), MoveTo::create(kBeamTravelSeconds, to), Hide::create()}));
    }
    if (end != nullptr) {
        end->setPosition(to);
        end->setAnchorPoint(look.anchor);
        end->setScaleY(kBeamEndScaleY);
        end->setVisible(false);
        // The wait equals the first sprite's delay plus its travel time, so the end flashes up as
        // the first arrives and is hidden. Changing one timing means changing both.
        addBombSprite(end, look,
                      thenRemove({DelayTime::create(delay + kBeamTravelSeconds), Show::create(),
                                  DelayTime::create(0.05f)}));
    }
}

void KXEffectLayer::playAnimateForBombSprite(const stage::Vec2& pos, int kind, const stage::Vec2& pos2,
                                             float delay) {
    if (kind < 0 || kind >= kBombSpriteKindCount || lowerEffectLayer == nullptr) return;
    const BombSpriteLook& look = kBombSpriteTable[kind];
    if (look.motion == EffectMotion::Beam) {
        playBeam(look, pos, pos2, delay);
        return;
    }
    stage::Sprite* sprite = makeBombSprite(look, pos);
    if (sprite == nullptr) return;
    // Built before the jitter below because it may draw a random number itself; swapping the two
    // would change which draw goes to which use.
    stage::FiniteTimeAction* motion = bombSpriteMotion(look, delay);
    if (look.scaleJitter != 0) {
        const double r = stage::GameRandom::get().nextUnit();
        // Replaces the table's scale with a uniform one centred on 1. With a jitter of 0.4, a draw
        // of 0 gives 0.8 and a draw of 0.75 gives 1.1.
        sprite->setScale(static_cast<float>(1 + (r - 0.5) * look.scaleJitter));
    }
    if (look.motion == EffectMotion::AnimateLate) sprite->setVisible(false);
    addBombSprite(sprite, look, motion);
}

// --- floating labels ---------------------------------------------------------------

stage::Node* KXEffectLayer::makeFloatingLabel(const FloatingLabelLook& look, const char* text) {
    switch (look.face) {
        case LabelFace::BlueFont:
            return stage::LabelBMFont::create(text, kBlueDamageFont, stage::TextHAlignment::Left);
        case LabelFace::RedFont:
            return stage::LabelBMFont::create(text, kRedDamageFont, stage::TextHAlignment::Left);
        case LabelFace::HeroAtlas:
            return stage::LabelAtlas::create(text, kHeroAtlasPicture, kHeroAtlasGlyphWidth,
                                             kHeroAtlasGlyphHeight, kHeroAtlasFirstChar);
        case LabelFace::None:
            break;
    }
    return nullptr;
}

stage::FiniteTimeAction* KXEffectLayer::floatingLabelMotion(const FloatingLabelLook& look) {
    using namespace stage;
    if (look.motion == LabelMotion::FadeAndPulse) {
        // The fades take 0.15 + 0.7 + 0.5 = 1.35 s and the pulse only 0.4 s. A spawn lasts as long
        // as its longest part, so the label is removed after 1.35 s.
        return thenRemove({Spawn::create(
            Sequence::create(FadeIn::create(0.15f), DelayTime::create(0.7f), FadeOut::create(0.5f)),
            Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1.0f)))});
    }
    // The jump and the delayed fade run side by side, and removal waits for the longer of them.
    return thenRemove({Spawn::create(
        JumpBy::create(kLabelJumpSeconds, look.jumpBy, kLabelJumpHeight, 1),
        Sequence::create(DelayTime::create(kLabelFadeDelay), FadeOut::create(kLabelFadeSeconds)))});
}

void KXEffectLayer::showLabelBMFont(int kind, const stage::Vec2& pos, const char* text) {
    if (kind < 0 || kind >= kLabelKindCount) return;
    const FloatingLabelLook& look = kFloatingLabelTable[kind];
    if (look.face == LabelFace::None) return;
    stage::Node* label = makeFloatingLabel(look, text != nullptr ? text : "");
    if (label == nullptr) return;
    label->setPosition(pos);
    label->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    if (look.scale != 1) label->setScale(look.scale);
    if (look.withCoin) {
        stage::Sprite* coin = stage::Sprite::create(kCoinPicture);
        if (coin != nullptr) {
            // Positions are in the label's own space, from its lower left corner. A coin 40 wide
            // is centred at x = -20, so its right edge touches the text, at half the label's
            // height.
            coin->setPosition(-coin->getContentSize().width / 2, label->getContentSize().height / 2);
            // As a child of the label the coin moves, scales and is removed with it.
            label->addChild(coin);
        }
    }
    label->runAction(floatingLabelMotion(look));
    addChild(label);
}

// --- banner and wind ---------------------------------------------------------------

void KXEffectLayer::showWinEffect(int kind) {
    using namespace stage;
    if (lowerEffectLayer == nullptr) return;
    char frame[32];
    // Clamping keeps the name within the known banners: 0 gives number 1 and 9 gives number 7.
    std::snprintf(frame, sizeof frame, "game_jsby_%d.png", std::clamp(kind, kWinBannerFirst, kWinBannerLast));
    Sprite* banner = Sprite::createWithSpriteFrameName(frame);
    if (banner == nullptr) return;
    const float halfWidth = banner->getContentSize().width / 2;
    // The start point and the crossing must get the same half width and side, or the banner would
    // not begin where its path expects.
    banner->setPosition(bannerStartPosition(halfWidth, BannerFrom::Left));
    banner->runAction(thenRemove(bannerCrossing(halfWidth, BannerFrom::Left)));
    lowerEffectLayer->addChild(banner);
}

void KXEffectLayer::showWindEffect() {
    if (wind) wind->resetSystem();
}

void KXEffectLayer::hideWindEffect() {
    if (wind) wind->stopSystem();
}

// --- lifetime and scrolling --------------------------------------------------------

void KXEffectLayer::callBackToRemoveAnySender(stage::Node* node) {
    if (node == nullptr) return;
    // The parent still holds the node while the list lets go of it.
    if (scrollingEffects != nullptr) scrollingEffects->remove(node);
    node->removeFromParent(true);
}

void KXEffectLayer::update(float dt) {
    KXMapLayer* map = KXGameMediator::sharedMediator()->getMapLayer();
    // Without a map, or while it is stopped, the effects stay where they are, in step with the
    // road.
    if (map == nullptr || map->getIsMapStop()) return;
    const float gap = map->updateMoveGapWithHeroState(dt);
    // A positive gap moves effects to the left: with a gap of 6, a node at x 300 goes to 294. Only
    // x changes, so an effect's own vertical motion is untouched.
    for (stage::Node* node : *scrollingEffects)
        node->setPositionX(node->getPositionX() - gap);
}

KXEffectLayer::ParticlePool* KXEffectLayer::getParticlePool(int index) const {
    if (index < 0 || index >= kPoolCount) return nullptr;
    return particlePools[index];
}

std::size_t KXEffectLayer::getScrollingEffectCount() const {
    // Before initData there is no list yet, which counts as zero.
    return scrollingEffects == nullptr ? 0 : scrollingEffects->count();
}
