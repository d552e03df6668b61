#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics_system.h"
#include "engine/rigidbody_2d.h"
#include "support/alloc_counter.h"

namespace {

using engine::GameObject;

constexpr float kPixel = 0.0052083f;  // the run's root scale: one unit is one pixel
constexpr float kStep = 0.02f;
constexpr int kColumns = 10;
constexpr float kSpacing = 120.0f;    // pixels
constexpr float kPlayerSpeed = 6.0f;  // world units per second
constexpr int kWarmUpSteps = 200;

class TriggerCounter : public engine::Behaviour {
public:
    std::size_t calls = 0;

protected:
    void OnTriggerEnter(engine::Collider2D&) override { ++calls; }
    void OnTriggerStay(engine::Collider2D&) override { ++calls; }
};

// The run's shape: trigger objects without bodies under the scaled root, and one dynamic player
// body climbing through them, so contacts begin, stay and end all the time. With `moving`, every
// trigger object is placed again each step (a version change to push), as when a parent scrolls.
void BM_PhysicsSystemFixedStep(benchmark::State& state) {
    const int triggerCount = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    engine::FakeClock clock;
    engine::Engine engine(clock);
    GameObject* root = engine.CreateObject("root");
    root->SetLocalScale({kPixel, kPixel, 1});

    std::vector<GameObject*> triggers;
    for (int i = 0; i < triggerCount; ++i) {
        GameObject* o = engine.CreateObject("trigger", root);
        o->SetLocalPosition(
            {static_cast<float>(i % kColumns) * kSpacing, static_cast<float>(i / kColumns) * kSpacing, 0});
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize({50, 50});
        box->SetTrigger(true);
        o->AddComponent<TriggerCounter>();
        triggers.push_back(o);
    }
    const float top = static_cast<float>((triggerCount + kColumns - 1) / kColumns) * kSpacing;
    const engine::Vec3 start{4 * kSpacing + 20, -kSpacing, 0};
    GameObject* player = engine.CreateObject("player", root);
    player->SetLocalPosition(start);
    auto* body = player->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({0, kPlayerSpeed});
    player->AddComponent<engine::BoxCollider2D>()->SetSize({50, 120});
    auto* counter = player->AddComponent<TriggerCounter>();

    float wobble = 0;
    auto step = [&] {
        if (player->localPosition().y > top) player->SetLocalPosition(start);
        if (moving) {
            wobble = wobble == 0 ? 1.0f : 0.0f;
            for (GameObject* o : triggers) {
                const engine::Vec3 p = o->localPosition();
                o->SetLocalPosition({p.x, p.y + (wobble == 0 ? -1.0f : 1.0f), 0});
            }
        }
        engine.physics().FixedStep(kStep);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();

    const std::size_t callsBefore = counter->calls;
    const std::size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(counter->calls);
    }
    const std::size_t allocations =
        bench::AllocationCount() - allocationsBefore;  // before the counters allocate
    const auto steps = static_cast<double>(state.iterations());
    state.counters["player_calls_per_step"] = static_cast<double>(counter->calls - callsBefore) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}

BENCHMARK(BM_PhysicsSystemFixedStep)->ArgNames({"triggers", "moving"})->Args({300, 0})->Args({300, 1});

}  // namespace
