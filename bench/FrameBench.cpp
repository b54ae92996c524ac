// One frame of a busy scene through the engine, beside the same work as plain
// loops over arrays of structs: 2,000 nodes each running a move then a fade
// (repeated), and 500 interval timers. `BM_PlainLoop` is the naive loop;
// `BM_PlainLoopExact` does the engine's own arithmetic and is checked against
// the engine bit for bit, so it is the honest floor for `BM_EngineFrame`.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

struct BenchScene {
    std::vector<stage::Node*> movers;
    std::vector<TickingNode*> tickers;
};

// The scene of the engine benchmarks: `nodes` moving and fading nodes, `timers`
// interval timers; it runs from the next step on.
BenchScene startScene(int nodes, int timers) {
    stage::Director::reset();
    auto* scene = stage::Scene::create();
    BenchScene parts;
    for (int i = 0; i < nodes; ++i) {
        auto* node = stage::Node::create();
        node->setPosition(static_cast<float>(i % 800), static_cast<float>(i % 480));
        auto* sequence = stage::Sequence::create(stage::MoveBy::create(kMoveSeconds, stage::Vec2(40, 10)),
                                                 stage::FadeTo::create(kFadeSeconds, 60));
        node->runAction(stage::RepeatForever::create(sequence));
        scene->addChild(node);
        parts.movers.push_back(node);
    }
    for (int i = 0; i < timers; ++i) {
        auto* node = TickingNode::create();
        node->schedule(&TickingNode::tick, kTimerInterval);
        scene->addChild(node);
        parts.tickers.push_back(node);
    }
    stage::Director::get().runWithScene(scene);
    return parts;
}

// The scene after its first two frames.
void buildScene(int nodes, int timers) {
    startScene(nodes, timers);
    stage::Director::get().step(kFrame);
    stage::Director::get().step(kFrame);
}

// Removal with cleanup of the whole scene: every node's actions stop and leave
// the runner, then the nodes die.
void BM_SceneTeardown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        buildScene(kNodes, 0);
        stage::Scene* scene = stage::Director::get().getRunningScene();
        state.ResumeTiming();
        scene->removeAllChildren(true);
    }
    stage::Director::reset();
}
BENCHMARK(BM_SceneTeardown)->Unit(benchmark::kMicrosecond);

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

// The engine's arithmetic for the same scene, written out over plain arrays:
// the repeat carries leftover time into the next turn, the sequence and its
// steps compare against boundaries with the engine's slack, the move is
// relative (it reads the position back every step), the opacity is rounded
// through its byte, and timers keep double sums with their dead, paused and
// added-this-frame checks. Durations, offsets and goals are data, as in the
// engine, not constants the compiler could fold into the arithmetic.
struct ExactNode {
    float moveSeconds = kMoveSeconds;
    float fadeSeconds = kFadeSeconds;
    float turnSeconds = kMoveSeconds + kFadeSeconds;  // as the sequence sums it
    float deltaX = 40, deltaY = 10;
    std::uint8_t fadeGoal = 60;
    float x = 0, y = 0;
    std::uint8_t opacity = 255;
    float turnElapsed = 0;
    bool turnStarted = false;
    int step = 0;  // 0 moving, 1 fading
    bool stepStarted = false;
    float moveStartX = 0, moveStartY = 0;
    float moveLastX = 0, moveLastY = 0;
    std::uint8_t fadeStart = 255;
};

struct ExactTimer {
    double elapsed = 0;
    float interval = kTimerInterval;
    bool dead = false;
    bool paused = false;
    std::uint64_t addedFrame = 0;
    float ticked = 0;
};

bool reached(float now, float boundary, float total) {
    return now >= boundary - 1e-5f * std::max(total, 1.0f);
}

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    if (t == 1.0f) return b;
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(static_cast<double>(value) + 0.5);
}

void startMove(ExactNode& n) {
    n.moveStartX = n.moveLastX = n.x;
    n.moveStartY = n.moveLastY = n.y;
}

void updateMove(ExactNode& n, float t) {
    n.moveStartX += n.x - n.moveLastX;
    n.moveStartY += n.y - n.moveLastY;
    n.x = n.moveStartX + n.deltaX * t;
    n.y = n.moveStartY + n.deltaY * t;
    n.moveLastX = n.x;
    n.moveLastY = n.y;
}

void updateFade(ExactNode& n, float t) {
    n.opacity = lerpByte(n.fadeStart, n.fadeGoal, t);
}

// The sequence at progress t: the move, then the fade (the last step follows t).
void updateSequence(ExactNode& n, float t) {
    const float now = t * n.turnSeconds;
    if (n.step == 0) {
        if (!n.stepStarted) {
            n.stepStarted = true;
            startMove(n);
        }
        if (!reached(now, n.moveSeconds, n.turnSeconds)) {
            updateMove(n, now / n.moveSeconds);
            return;
        }
        updateMove(n, 1);
        n.step = 1;
        n.stepStarted = false;
    }
    if (!n.stepStarted) {
        n.stepStarted = true;
        n.fadeStart = n.opacity;
    }
    updateFade(n, t == 1.0f ? 1.0f : (now - n.moveSeconds) / n.fadeSeconds);
}

void stepRepeat(ExactNode& n, float dt) {
    n.turnElapsed += dt;
    for (;;) {
        if (!reached(n.turnElapsed, n.turnSeconds, n.turnSeconds)) {
            if (!n.turnStarted) {
                n.turnStarted = true;
                n.step = 0;
                n.stepStarted = false;
            }
            updateSequence(n, n.turnElapsed / n.turnSeconds);
            return;
        }
        if (!n.turnStarted) {
            n.turnStarted = true;
            n.step = 0;
            n.stepStarted = false;
        }
        updateSequence(n, 1);
        n.turnStarted = false;
        n.turnElapsed = std::max(n.turnElapsed - n.turnSeconds, 0.0f);
    }
}

void stepTimers(std::vector<ExactTimer>& timers, float gameDt, std::uint64_t frame) {
    for (ExactTimer& timer : timers) {
        if (timer.paused) continue;
        if (timer.dead || timer.addedFrame == frame) continue;
        timer.elapsed += gameDt;
        if (timer.elapsed + 1e-5 < timer.interval) continue;
        const float dt = static_cast<float>(timer.elapsed);
        timer.elapsed = 0;
        timer.ticked += dt;
    }
}

struct ExactScene {
    std::vector<ExactNode> nodes;
    std::vector<ExactTimer> timers;
    std::uint64_t frame = 0;
    bool first = true;

    ExactScene() : nodes(kNodes), timers(kTimers) {
        for (int i = 0; i < kNodes; ++i) {
            nodes[i].x = static_cast<float>(i % 800);
            nodes[i].y = static_cast<float>(i % 480);
        }
    }

    // One frame; the first advances the actions by 0 s, as the engine's first step does.
    void step() {
        ++frame;
        const float dt = first ? 0.0f : kFrame;
        for (ExactNode& n : nodes)
            stepRepeat(n, dt);
        stepTimers(timers, kFrame, frame);
        first = false;
    }
};

// Runs the engine's scene and the plain one side by side and aborts at the
// first frame on which any node or timer differs in a single bit.
void checkExactAgainstEngine(int frames) {
    const BenchScene engine = startScene(kNodes, kTimers);
    const std::vector<stage::Node*>& nodes = engine.movers;
    const std::vector<TickingNode*>& tickers = engine.tickers;
    auto& director = stage::Director::get();
    ExactScene plain;
    // The scene swap happens at the first step; the engine's actions and timers
    // registered before it wait for the frame after their registration.
    for (int frame = 0; frame < frames; ++frame) {
        director.step(kFrame);
        plain.step();
        for (int i = 0; i < kNodes; ++i) {
            const stage::Vec2 p = nodes[i]->getPosition();
            const ExactNode& n = plain.nodes[i];
            if (p.x == n.x && p.y == n.y && nodes[i]->getOpacity() == n.opacity) continue;
            std::fprintf(stderr, "BM_PlainLoopExact: node %d differs from the engine at frame %d\n", i,
                         frame);
            std::abort();
        }
        for (int i = 0; i < kTimers; ++i) {
            if (tickers[i]->ticked == plain.timers[i].ticked) continue;
            std::fprintf(stderr, "BM_PlainLoopExact: timer %d differs from the engine at frame %d\n", i,
                         frame);
            std::abort();
        }
    }
    stage::Director::reset();
}

void BM_PlainLoopExact(benchmark::State& state) {
    checkExactAgainstEngine(3000);
    ExactScene plain;
    plain.step();
    plain.step();
    for (auto _ : state) {
        plain.step();
        benchmark::DoNotOptimize(plain.nodes.data());
        benchmark::DoNotOptimize(plain.timers.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoopExact)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
