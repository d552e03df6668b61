#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/physics_world.h"

namespace {

using engine::BodyDef;
using engine::BodyId;
using engine::BodyType;
using engine::PhysicsWorld;

constexpr float kStep = 0.02f;
constexpr int kColumns = 10;
constexpr float kSpacing = 1.2f;
constexpr float kPlayerSpeed = 6.0f;

// A shaft of trigger boxes, half static and half kinematic, and one solid dynamic player box that
// climbs through it, so pairs begin, stay and end all the time. With `syncKinematic` every
// kinematic trigger is placed again each step, as when triggers follow their objects.
void BM_PhysicsStep(benchmark::State& state) {
    const int triggerCount = static_cast<int>(state.range(0));
    const bool syncKinematic = state.range(1) != 0;
    const int rows = (triggerCount + kColumns - 1) / kColumns;
    const float top = static_cast<float>(rows) * kSpacing;

    PhysicsWorld world(0.0f, -9.8f);
    struct Placed {
        BodyId body;
        float x;
        float y;
    };
    std::vector<Placed> kinematic;
    for (int i = 0; i < triggerCount; ++i) {
        const float x = static_cast<float>(i % kColumns) * kSpacing;
        const float y = static_cast<float>(i / kColumns) * kSpacing;
        const BodyType type = i % 2 == 0 ? BodyType::Static : BodyType::Kinematic;
        const BodyId body = world.CreateBody(BodyDef{.type = type, .x = x, .y = y});
        world.AddBox(body, 0.4f, 0.4f, 0.0f, 0.0f, true);
        if (type == BodyType::Kinematic) {
            kinematic.push_back(Placed{body, x, y});
        }
    }
    const BodyId player = world.CreateBody(BodyDef{.x = 4.0f * kSpacing, .gravityScale = 0.0f});
    world.AddBox(player, 0.4f, 0.6f, 0.0f, 0.0f, false);
    world.SetLinearVelocity(player, 0.3f, kPlayerSpeed);

    std::size_t events = 0;
    for (auto _ : state) {
        if (world.GetPosition(player).y > top) {
            world.SetTransform(player, 4.0f * kSpacing, -1.0f, 0.0f);
        }
        if (syncKinematic) {
            for (const Placed& p : kinematic) {
                world.SetTransform(p.body, p.x, p.y, 0.0f);
            }
        }
        world.Step(kStep);
        events += world.TriggerEvents().size();
        benchmark::DoNotOptimize(world.TriggerEvents().data());
    }
    state.counters["events_per_step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_PhysicsStep)->ArgNames({"triggers", "sync"})->Args({300, 0})->Args({300, 1});

}  // namespace
