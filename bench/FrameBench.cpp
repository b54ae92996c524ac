// One frame of a busy scene through the engine, beside the same arithmetic as a
// plain loop over an array of structs: 2,000 nodes each running a move then a
// fade (repeated), and 500 interval timers.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "stage/actions/Actions.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"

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

// The scene of the engine benchmarks: `nodes` moving and fading nodes, `timers` interval timers.
void buildScene(int nodes, int timers) {
    stage::Director::reset();
    auto& director = stage::Director::get();
    auto* scene = stage::Scene::create();
    for (int i = 0; i < nodes; ++i) {
        auto* node = stage::Node::create();
        node->setPosition(static_cast<float>(i % 800), static_cast<float>(i % 480));
        auto* sequence = stage::Sequence::create(stage::MoveBy::create(kMoveSeconds, stage::Vec2(40, 10)),
                                                 stage::FadeTo::create(kFadeSeconds, 60));
        node->runAction(stage::RepeatForever::create(sequence));
        scene->addChild(node);
    }
    for (int i = 0; i < timers; ++i) {
        auto* node = TickingNode::create();
        node->schedule(&TickingNode::tick, kTimerInterval);
        scene->addChild(node);
    }
    director.runWithScene(scene);
    director.step(kFrame);
    director.step(kFrame);
}

void BM_EngineFrame(benchmark::State& state) {
    buildScene(kNodes, kTimers);
    for (auto _ : state)
        stage::Director::get().step(kFrame);
    stage::Director::reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The two halves of the engine's frame apart: the action pass alone, the timers alone.
void BM_EngineActionsOnly(benchmark::State& state) {
    buildScene(kNodes, 0);
    for (auto _ : state)
        stage::Director::get().step(kFrame);
    stage::Director::reset();
}
BENCHMARK(BM_EngineActionsOnly)->Unit(benchmark::kMicrosecond);

void BM_EngineTimersOnly(benchmark::State& state) {
    buildScene(0, kTimers);
    for (auto _ : state)
        stage::Director::get().step(kFrame);
    stage::Director::reset();
}
BENCHMARK(BM_EngineTimersOnly)->Unit(benchmark::kMicrosecond);

// The action pass at other scene sizes: per node, the small scenes show the cost
// of the work itself, the large ones that of reaching memory.
void BM_EngineActionsScaling(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)), 0);
    for (auto _ : state)
        stage::Director::get().step(kFrame);
    state.counters["ns/node"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stage::Director::reset();
}
BENCHMARK(BM_EngineActionsScaling)->Arg(100)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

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
