#pragma once

#include <vector>

#include "data/data_manager.h"
#include "data/data_store_fixture.h"
#include "engine/audio_source.h"
#include "engine/collider_2d.h"
#include "engine/game_object.h"
#include "engine/rigidbody_2d.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game/shaft_content.h"
#include "game/shaft_templates.h"

namespace shaft_test {

// Delivers trigger contacts the way the physics step does (it is the behaviours' friend).
struct TriggerHook : engine::Behaviour {
    static void Enter(engine::Behaviour& b, engine::Collider2D& other) {
        (b.*(&TriggerHook::OnTriggerEnter))(other);
    }
    static void Stay(engine::Behaviour& b, engine::Collider2D& other) {
        (b.*(&TriggerHook::OnTriggerStay))(other);
    }
};

// A run controller reduced to what the shaft's objects ask of it: the live owner of the
// production trap-piece pools (its shaft's, with the shipped piece templates), taking reports; it
// lays out nothing by itself.
class TestRun : public vf::GameManager {
protected:
    void Start() override {}
    void Update() override {}
};

// An engine with the shaft's templates, a data store and, on request, a run controller.
class ShaftFixture : public vf::test::DataStoreFixture {
protected:
    vf::ShaftContent content;
    vf::DataManager* data = nullptr;

    void SetUp() override {
        content = vf::LoadShaftContent(std::string(VF_SOURCE_ASSETS) + "/data");
        vf::RegisterShaftTemplates(engine.templates(), content);
        data = Start();
    }

    // A run controller that is alive; its own object is inactive so it takes no frames.
    TestRun* MakeRun() {
        engine::GameObject* o = engine.CreateObject("Run");
        TestRun* run = o->AddComponent<TestRun>();
        run->m_Shaft.m_Settings.m_TrapPiecePrefab = vf::TrapPiecePrefabs(engine.templates());
        run->m_Shaft.Begin(engine);  // empty pools; without a rope template it lays no rope
        engine::GameObject* body = engine.CreateObject("Player");
        body->SetActive(false);
        run->m_Player = body->AddComponent<vf::GamePlayer>();
        run->m_Player->m_AudioSource = body->AddComponent<engine::AudioSource>();
        o->SetActive(false);
        return run;
    }

    engine::GameObject* Make(const char* path, engine::GameObject* parent = nullptr) {
        return engine.Instantiate(engine.templates().Load(path), parent);
    }

    // Steps frames of dt until pred holds; gives the game time that took, or -1 after limit seconds.
    template <class Pred>
    double StepUntil(Pred pred, double dt, double limit) {
        double elapsed = 0;
        while (elapsed < limit) {
            Step(dt);
            elapsed += dt;
            if (pred()) return elapsed;
        }
        return -1;
    }
};

}  // namespace shaft_test
