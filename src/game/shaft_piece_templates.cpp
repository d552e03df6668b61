#include "game/shaft_piece_templates.h"

#include <memory>

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/template_registry.h"
#include "game/game_trap_piece_arrow_launcher.h"
#include "game/game_trap_piece_spear.h"
#include "game/game_trap_piece_spine_blade.h"
#include "game/game_trap_piece_spine_blade_rail.h"
#include "game/game_trap_trigger.h"
#include "game/shaft_templates.h"

namespace vf {
namespace {

constexpr engine::Color kShadow{0, 0, 0, 0.35f};
constexpr float kBladeRadius = 60;
// A launcher's animation only changes how it looks; off screen it waits. A world unit (192 design
// pixels, a tenth of the view's height) is more than half a launcher's picture with its shadow,
// and more than a frame's scroll, so every launcher that shows in a frame was animated in it.
constexpr float kAnimationCullMargin = 1;

engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vec3 pos = {}) {
    engine::GameObject* o = parent.engine().CreateObject(name, &parent);
    o->SetLocalPosition(pos);
    return o;
}

engine::SpriteRenderer* Sprite(engine::GameObject& o, const char* sprite, int order) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    return r;
}

engine::SpriteRenderer* ShadowSprite(engine::GameObject& o, const char* sprite) {
    engine::SpriteRenderer* r = Sprite(o, sprite, shaft_sorting::kTrapShadow);
    r->SetColor(kShadow);
    return r;
}

// Trigger areas follow their objects (no body): they move with the spear, blade or arrow.
template <class Collider>
Collider* HarmfulArea(engine::GameObject& o) {
    auto* c = o.AddComponent<Collider>();
    c->SetTrigger(true);
    o.AddComponent<GameTrapTrigger>();
    return c;
}

engine::AudioSource* Audio(engine::GameObject& o, const char* clip) {
    auto* source = o.AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip(clip));
    return source;
}

// A blade turns once in 0.6 s, clockwise.
constexpr float kBladeSpin = -360 / 0.6f;

// A blade that spins on its own, drawn from frames that hold it at each turn with its shadow
// just below it. Only its picture spins: its round harmful area is the same at every turn.
engine::GameObject* SpinningBlade(engine::GameObject& parent) {
    engine::GameObject* blade = Child(parent, "Blade");
    engine::SpriteRenderer* picture = Sprite(*blade, "blade_0", shaft_sorting::kTrap);
    picture->SetTurned(true);
    picture->SetSpin(kBladeSpin);
    HarmfulArea<engine::CircleCollider2D>(*blade)->SetRadius(kBladeRadius);
    return blade;
}

void BuildSpear(engine::GameObject& root) {
    auto* spear = root.AddComponent<GameTrapPieceSpear>();
    spear->m_AudioSource = Audio(root, "spear");
    spear->m_SpearEffect = engine::AudioClip("spear");
    spear->m_BladeLenght = 70;  // the head sprite's width
    spear->m_ShadowLeftX = 10;
    engine::GameObject* anchor = Child(root, "Anchor");
    spear->m_SpearAnchor = anchor;
    spear->m_Trigger = HarmfulArea<engine::BoxCollider2D>(*anchor);
    spear->m_Trigger->SetSize({64, 24});
    engine::GameObject* shadow = Child(*anchor, "Shadow", {10, -14, 0});
    spear->m_Shadow = ShadowSprite(*shadow, "spear_shaft");
    spear->m_Shadow->SetPivot({0, 0.5f});
    spear->m_Shadow->SetSize({64, 20});
    engine::GameObject* shaft = Child(*anchor, "Shaft");
    spear->m_Spear = Sprite(*shaft, "spear_shaft", shaft_sorting::kTrap + 1);
    spear->m_Spear->SetPivot({0, 0.5f});
    spear->m_Spear->SetSize({64, 20});
    Sprite(*Child(*anchor, GameTrapPieceSpear::kHeadNodeName, {64, 0, 0}), "spear_head",
           shaft_sorting::kTrap + 2);
    // The base sits on the wall, over the pulled-back shaft.
    Sprite(*Child(root, "Base"), "spear_base", shaft_sorting::kTrap + 3);
}

void BuildSpinBlade(engine::GameObject& root) {
    root.AddComponent<GameTrapPieceSpineBlade>();
    SpinningBlade(root);
}

void BuildSpinBladeRail(engine::GameObject& root) {
    auto* rail = root.AddComponent<GameTrapPieceSpineBladeRail>();
    rail->m_RailTransform = Sprite(*Child(root, "Rail"), "rail_line", shaft_sorting::kTrapShadow - 1);
    rail->m_RailTransform->SetSize({64, 24});
    Sprite(*Child(root, GameTrapPieceSpineBladeRail::kStartCapNodeName), "rail_end",
           shaft_sorting::kTrapShadow);
    Sprite(*Child(root, GameTrapPieceSpineBladeRail::kEndCapNodeName), "rail_end", shaft_sorting::kTrapShadow)
        ->SetFlipX(true);
    engine::GameObject* runner = Child(root, "Runner");
    SpinningBlade(*runner);
    rail->m_BladeTransform = runner;
}

std::shared_ptr<const engine::AnimationClip> Frames(const char* name, std::vector<std::string> frames,
                                                    float fps, bool loop) {
    return engine::AnimationClip::FlipBook(name, std::move(frames), fps, loop);
}

void BuildArrowLauncher(engine::GameObject& root) {
    auto* launcher = root.AddComponent<GameTrapPieceArrowLauncher>();
    launcher->m_AudioSource = Audio(root, "arrow");
    launcher->m_ArrowEffect = engine::AudioClip("arrow");
    launcher->m_ArrowShadowLeftX = 8;
    launcher->m_LauncherShadowLeftX = 10;

    engine::GameObject* arrow = Child(root, "Arrow", {-GameTrapPieceArrowLauncher::valArrowPosX, 0, 0});
    launcher->m_Arrow = arrow;
    launcher->m_ArrowShadow = Child(*arrow, "ArrowShadow", {8, -12, 0});
    ShadowSprite(*launcher->m_ArrowShadow, "arrow");
    Sprite(*arrow, "arrow", shaft_sorting::kTrap + 1);
    HarmfulArea<engine::BoxCollider2D>(*arrow)->SetSize({110, 16});

    // The launcher stands at the wall on its side; the arrow comes out from under it.
    engine::GameObject* body = Child(root, "Launcher", {-500, 0, 0});
    launcher->m_LauncherShadow = Child(*body, "LauncherShadow", {10, -12, 0});
    ShadowSprite(*launcher->m_LauncherShadow, "launcher_0");
    Sprite(*body, "launcher_0", shaft_sorting::kTrap + 2);
    auto* animator = body->AddComponent<engine::Animator>();
    animator->AddState("Idle", Frames("Idle", {"launcher_0"}, 1, true));
    // Drawn back over the last second of a wait, released as the arrow leaves.
    animator->AddState(
        GameTrapPieceArrowLauncher::valLauncherAnimation,
        Frames(GameTrapPieceArrowLauncher::valLauncherAnimation, {"launcher_1", "launcher_2"}, 2, false));
    animator->AddTransition(GameTrapPieceArrowLauncher::valLauncherAnimation, "Idle", "");
    animator->SetCullMargin(kAnimationCullMargin);
    launcher->m_LauncherAnimator = animator;
}

}  // namespace

void RegisterTrapPieceTemplates(engine::TemplateRegistry& templates) {
    const auto path = [](TrapPieceEnum kind) { return kTrapPieceTemplatePaths[static_cast<size_t>(kind)]; };
    templates.Register(path(TrapPieceEnum::Spear), BuildSpear);
    templates.Register(path(TrapPieceEnum::SpinBladeRail), BuildSpinBladeRail);
    templates.Register(path(TrapPieceEnum::SpinBlade), BuildSpinBlade);
    templates.Register(path(TrapPieceEnum::ArrowLauncher), BuildArrowLauncher);
}

}  // namespace vf
