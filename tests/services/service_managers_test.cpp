// What the three service managers share: each is a persistent singleton of the static scene.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "services/analytics_manager.h"
#include "services/platform_service_manager.h"
#include "services/video_ad_manager.h"

namespace {

using vf::AnalyticsManager;
using vf::PlatformServiceManager;
using vf::VideoAdManager;

template <class T>
class PersistentManager : public EngineFixture {
protected:
    // A stand-in for the static scene: one object holding the manager.
    void RegisterStaticScene() {
        engine.scenes().Register("StaticScene",
                                 [](engine::Engine& e) { e.CreateObject("Manager")->AddComponent<T>(); });
        engine.scenes().Register("MainScene", [](engine::Engine& e) { e.CreateObject("Menu"); });
    }
    void Load(const char* scene, engine::LoadSceneMode mode) {
        engine.scenes().LoadSceneAsync(scene, mode);
        Step();
        Step();
    }
};

using Managers = ::testing::Types<AnalyticsManager, PlatformServiceManager, VideoAdManager>;
// The test list names each manager, not its index.
struct ManagerName {
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, AnalyticsManager>) return "AnalyticsManager";
        if (std::is_same_v<T, PlatformServiceManager>) return "PlatformServiceManager";
        return "VideoAdManager";
    }
};
TYPED_TEST_SUITE(PersistentManager, Managers, ManagerName);

TYPED_TEST(PersistentManager, FirstInstanceIsKeptAcrossScenesAndLaterCopiesGo) {
    this->RegisterStaticScene();
    this->Load("StaticScene", engine::LoadSceneMode::Single);
    TypeParam* first = TypeParam::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().scene(), engine::SceneManager::kPersistentScene);

    // A later copy of the static scene adds nothing: its manager's object destroys itself.
    const size_t objects = this->engine.objectCount();
    this->Load("StaticScene", engine::LoadSceneMode::Additive);
    EXPECT_EQ(TypeParam::instance(), first);
    EXPECT_EQ(this->engine.objectCount(), objects);

    this->Load("MainScene", engine::LoadSceneMode::Single);
    EXPECT_EQ(TypeParam::instance(), first);
}

TYPED_TEST(PersistentManager, InstanceReadsAbsentOnceItsObjectIsGone) {
    this->RegisterStaticScene();
    this->Load("StaticScene", engine::LoadSceneMode::Single);
    ASSERT_NE(TypeParam::instance(), nullptr);
    this->engine.Destroy(&TypeParam::instance()->gameObject());
    this->Step();
    EXPECT_EQ(TypeParam::instance(), nullptr);
}

}  // namespace
