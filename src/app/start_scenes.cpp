/*
 * Builds the logo scene and the static scene in code. The static scene creates its managers one by
 * one and wires them by pointer: BaseUtil goes into the DataManager, the DataManager into the
 * loading screen, and the loading screen into the SceneChanger. Each object therefore has to exist
 * before the one that takes it. The loading screen is an overlay whose animator runs through
 * Start, Loading and End, with the timing taken from the scene's settings.
 */
#include "app/start_scenes.h"

#include "data/base_util.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/bgm_manager.h"
#include "framework/logo_manager.h"
#include "framework/scene_changer.h"
#include "framework/tip_scene_change_ani.h"
#include "framework/ui_build.h"
#include "services/analytics_manager.h"
#include "services/leaderboard_overlay.h"
#include "services/platform_service_manager.h"
#include "services/video_ad_manager.h"
#include "services/video_ad_overlay.h"

namespace vf {

namespace {

constexpr int kLoadingSortingOrder = 1000;  // above every scene's interface and dialogs

// Start: the panel grows in; Loading: the spinner pulses; End: the panel folds away.
void AddLoadingAnimations(engine::Animator& animator, float endTime) {
    using engine::AnimatedProperty;
    using engine::AnimationCurve;
    auto clip = [](std::string name, float length, bool loop) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = std::move(name);
        c->length = length;
        c->loop = loop;
        return c;
    };
    // Idle moves nothing: a clip of no length and without curves.
    auto idle = clip("Idle", 0, false);
    auto start = clip("Start", 0.25f, false);
    // Width and height follow the same curve, so the panel keeps its shape while it grows from 85%
    // to full size in a quarter of a second.
    start->curves.push_back(
        {"Panel", AnimatedProperty::ScaleX, AnimationCurve::EaseInOut(0, 0.85f, 0.25f, 1)});
    start->curves.push_back(
        {"Panel", AnimatedProperty::ScaleY, AnimationCurve::EaseInOut(0, 0.85f, 0.25f, 1)});
    auto loading = clip("Loading", 0.8f, true);
    // The first and last keys both hold 1, so the loop restarts without a jump; the peak of 1.15
    // lies halfway, at 0.4 of 0.8 seconds.
    AnimationCurve pulse({{0, 1, 0, 0}, {0.4f, 1.15f, 0, 0}, {0.8f, 1, 0, 0}});
    loading->curves.push_back({"Panel/Spinner", AnimatedProperty::ScaleX, pulse});
    loading->curves.push_back({"Panel/Spinner", AnimatedProperty::ScaleY, pulse});
    auto end = clip("End", endTime, false);
    // The last key falls on the clip's own length, so the panel reaches zero height just as End
    // finishes. Only the height folds; the width stays.
    end->curves.push_back({"Panel", AnimatedProperty::ScaleY, AnimationCurve::EaseInOut(0, 1, endTime, 0)});

    animator.AddState("Idle", idle);
    animator.AddState("Start", start);
    animator.AddState("Loading", loading);
    animator.AddState("End", end);
    // Start and End are entered by their triggers, with no source state named. Start passes on to
    // Loading without a trigger, so the caller fires just two: one to show the screen and one to
    // fold it away.
    animator.AddTransition("", "Start", SceneChangeAnimation::valStartTrigger);
    animator.AddTransition("Start", "Loading", "");
    animator.AddTransition("", "End", SceneChangeAnimation::valEndTrigger);
    // On unscaled time, a slowed or stopped game clock does not freeze the loading screen.
    animator.SetUnscaledTime(true);
}

// The loading screen: an overlay canvas above everything, loading_bg, a dark panel with the
// spinner and the tip text.
TipSceneChangeAni* BuildLoadingScreen(engine::Engine& engine, engine::GameObject* parent,
                                      const StaticSceneSettings& s) {
    // Hangs under the object passed in, here the SceneChanger's, and so shares its lifetime.
    engine::Canvas* canvas = ui::MakeCanvas(engine, "LoadingScreen", kLoadingSortingOrder, parent);
    engine::GameObject& root = canvas->gameObject();
    ui::AddImage(*ui::MakeStretched(engine, &root, "Background"), "loading_bg", {0.09f, 0.13f, 0.08f, 1});
    // "Panel" and its child "Spinner" are the paths the animation curves address; rename an object
    // here and its curves in AddLoadingAnimations must follow.
    engine::GameObject* panel = ui::MakeRect(engine, &root, "Panel", {0.5f, 0.5f}, {0, -200}, {900, 520});
    ui::AddImage(*panel, "", {0, 0, 0, 0.6f});
    ui::AddImage(*ui::MakeRect(engine, panel, "Spinner", {0.5f, 1}, {0, -130}, {160, 160}),
                 "loading_spinner");
    engine::GameObject* tip = ui::MakeRect(engine, panel, "Tip", {0.5f, 0}, {0, 150}, {820, 220});
    engine::Text* tipText = ui::AddText(*tip, 44);

    auto* animation = root.AddComponent<TipSceneChangeAni>();
    // The animator sits on the canvas root because the curve paths start below it: "Panel", then
    // "Panel/Spinner".
    animation->m_Animator = root.AddComponent<engine::Animator>();
    AddLoadingAnimations(*animation->m_Animator, s.loadEndTime);
    animation->m_FakeLoadTime = s.fakeLoadTime;
    // The same value as the End clip's length above. Keep the two equal, or the component's end
    // time and the fold drift apart.
    animation->m_LoadEndTime = s.loadEndTime;
    animation->m_LoadingTextCount = s.loadingTipCount;
    animation->m_TipText = tipText;
    return animation;
}

}  // namespace

void BuildLogoScene(engine::Engine& engine) {
    engine::Canvas* canvas = ui::MakeCanvas(engine, "LogoCanvas", 0);
    engine::GameObject& root = canvas->gameObject();
    ui::AddImage(*ui::MakeStretched(engine, &root, "Background"), "", {1, 1, 1, 1});
    // The square is only a frame: with the aspect preserved, a logo of another shape is fitted
    // into it rather than stretched.
    ui::AddImage(*ui::MakeRect(engine, &root, "Logo", {0.5f, 0.5f}, {0, 0}, {800, 800}), "logo")
        ->SetPreserveAspect(true);
    engine.CreateObject("LogoManager")->AddComponent<LogoManager>();
}

void BuildStaticLoadScene(engine::Engine& engine, const StaticSceneSettings& settings) {
    // A service left out is passed on as null; its manager is created all the same.
    const StaticSceneServices& services = settings.services;
    engine::GameObject* util = engine.CreateObject("BaseUtil");
    auto* baseUtil = util->AddComponent<BaseUtil>();
    // Set right after the component is added, because BaseUtil expects its share services before
    // the object is created.
    baseUtil->SetShareServices({settings.data.device, services.shareSheet});

    auto* platform = engine.CreateObject("PlatformServiceManager")->AddComponent<PlatformServiceManager>();
    platform->SetServices({services.gameServices, settings.data.device});
    platform->m_IsCloudSaveEnable = settings.cloudSaveEnable;
    platform->m_CloudSaveFileName = settings.cloudSaveFileName;

    auto* data = engine.CreateObject("DataManager")->AddComponent<DataManager>();
    data->Configure(settings.data);
    data->m_BaseUtil = baseUtil;
    // A leaderboard given in the settings wins, and the platform manager only fills the gap. This
    // needs the manager built above, and it follows Configure, which is handed the settings with
    // the leaderboard still empty.
    if (!settings.data.leaderboard) data->SetLeaderboard(platform);

    engine::GameObject* changerObject = engine.CreateObject("SceneChanger");
    auto* changer = changerObject->AddComponent<SceneChanger>();
    TipSceneChangeAni* loading = BuildLoadingScreen(engine, changerObject, settings);
    // The tip screen gets the DataManager made above, so this builder has to create the data side
    // before the scene changer.
    loading->m_DataManager = data;
    changer->m_SceneChangeAnimation = loading;

    engine::GameObject* music = engine.CreateObject("BGMManager");
    auto* bgm = music->AddComponent<BGMManager>();
    bgm->m_AudioSource = music->AddComponent<engine::AudioSource>();
    // The source is set to loop, so a track starts over when it ends.
    bgm->m_AudioSource->SetLoop(true);

    auto* ads = engine.CreateObject("VideoAdManager")->AddComponent<VideoAdManager>();
    ads->SetService(services.videoAds);
    ads->m_IsVideoAdsEnable = settings.videoAdsEnable;
    // The overlays take the services themselves, not the managers, so both sides must be given the
    // same pointer.
    BuildVideoAdOverlay(engine, services.videoAds);
    BuildLeaderboardOverlay(engine, services.gameServices);

    engine.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>()->SetService(services.analytics);
}

}  // namespace vf
