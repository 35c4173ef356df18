// Frames per second of the engine core alone (scheduler, actions, pool; no
// drawing) with 10,000 nodes each running a repeat-forever sequence. The
// baselines in the same run: the same nodes standing still, the same nodes moved
// by a hand-written per-frame timer each, and a tenth of them with actions.
// Read the figures as ratios.
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

enum class Motion { NONE, TIMER, ACTIONS };

void buildScene(int nodes, Motion motion) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    // A few layers, like the play scene: nodes spread over 20 parents.
    Node* layers[20];
    for (Node*& layer : layers) {
        layer = Node::create();
        scene->addChild(layer);
    }
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 1000), static_cast<float>(i / 1000) * 50.0f);
        layers[i % 20]->addChild(n, i % 3);
        if (motion == Motion::TIMER) {
            n->schedule([n](float dt) { n->setPositionX(n->getPositionX() + 50.0f * dt); }, "move");
            continue;
        }
        if (motion != Motion::ACTIONS) continue;
        // Lengths differ per node, so the rounds do not all end in the same frame.
        float leg = 0.5f + static_cast<float>(i % 7) * 0.1f;
        auto* move = MoveBy::create(leg, Vec2(50, 0));
        n->runAction(RepeatForever::create(Sequence::create(move, DelayTime::create(0.2f), move->reverse(),
                                                            JumpBy::create(leg, Vec2(), 20, 1),
                                                            DelayTime::create(0.1f))));
    }
    d->mainLoop(kFrame);  // drain the pool: the scene owns everything now
}

void runFrames(benchmark::State& state, int nodes, Motion motion) {
    buildScene(nodes, motion);
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(kFrame);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["nodes"] = nodes;
    d->reset();
}

void BM_CoreFrame_10000NodesStill(benchmark::State& state) { runFrames(state, 10000, Motion::NONE); }
void BM_CoreFrame_10000NodesWithTimers(benchmark::State& state) { runFrames(state, 10000, Motion::TIMER); }
void BM_CoreFrame_1000NodesWithActions(benchmark::State& state) { runFrames(state, 1000, Motion::ACTIONS); }
void BM_CoreFrame_10000NodesWithActions(benchmark::State& state) { runFrames(state, 10000, Motion::ACTIONS); }

BENCHMARK(BM_CoreFrame_10000NodesStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreFrame_10000NodesWithTimers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreFrame_1000NodesWithActions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreFrame_10000NodesWithActions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
