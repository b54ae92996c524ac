// One frame of a busy scene through the engine, beside the same arithmetic as a
// plain loop over an array of structs: 2,000 nodes each running a move then a
// fade (repeated), and 500 interval timers.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kNodes = 2000;
constexpr int kTimers = 500;
constexpr float kFrame = 1.0f / 70;
constexpr float kMoveSeconds = 0.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kTimerInterval = 0.25f;

class TickingNode : public stage::Node {
public:
    static TickingNode* create() { return stage::createObject<TickingNode>(); }
    void tick(float dt) { ticked += dt; }
    float ticked = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    stage::Director::reset();
    auto& director = stage::Director::get();
    auto* scene = stage::Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        auto* node = stage::Node::create();
        node->setPosition(static_cast<float>(i % 800), static_cast<float>(i % 480));
        auto* sequence = stage::Sequence::create(stage::MoveBy::create(kMoveSeconds, stage::Vec2(40, 10)),
                                                 stage::FadeTo::create(kFadeSeconds, 60));
        node->runAction(stage::RepeatForever::create(sequence));
        scene->addChild(node);
    }
    for (int i = 0; i < kTimers; ++i) {
        auto* node = TickingNode::create();
        node->schedule(&TickingNode::tick, kTimerInterval);
        scene->addChild(node);
    }
    director.runWithScene(scene);
    director.step(kFrame);
    director.step(kFrame);
    for (auto _ : state)
        director.step(kFrame);
    stage::Director::reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same work without the engine: each element moves, then fades, then starts over.
struct PlainNode {
    float x = 0, y = 0;
    float startX = 0, startY = 0;
    float opacity = 255, startOpacity = 255;
    float elapsed = 0;
    bool fading = false;
};

struct PlainTimer {
    float accumulated = 0;
    float ticked = 0;
};

void BM_PlainLoop(benchmark::State& state) {
    std::vector<PlainNode> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        nodes[i].x = nodes[i].startX = static_cast<float>(i % 800);
        nodes[i].y = nodes[i].startY = static_cast<float>(i % 480);
    }
    std::vector<PlainTimer> timers(kTimers);
    for (auto _ : state) {
        for (auto& n : nodes) {
            n.elapsed += kFrame;
            if (!n.fading) {
                float t = n.elapsed >= kMoveSeconds ? 1.0f : n.elapsed / kMoveSeconds;
                n.x = n.startX + 40 * t;
                n.y = n.startY + 10 * t;
                if (t >= 1) {
                    n.fading = true;
                    n.elapsed = 0;
                    n.startOpacity = n.opacity;
                }
            } else {
                float t = n.elapsed >= kFadeSeconds ? 1.0f : n.elapsed / kFadeSeconds;
                n.opacity = n.startOpacity + (60 - n.startOpacity) * t;
                if (t >= 1) {
                    n.fading = false;
                    n.elapsed = 0;
                    n.startX = n.x;
                    n.startY = n.y;
                }
            }
        }
        for (auto& timer : timers) {
            timer.accumulated += kFrame;
            if (timer.accumulated >= kTimerInterval) {
                timer.ticked += timer.accumulated;
                timer.accumulated = 0;
            }
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::DoNotOptimize(timers.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
