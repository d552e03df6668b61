#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Graphic;
class SpriteRenderer;

enum class AnimatedProperty : uint8_t {
    PositionX,
    PositionY,
    Rotation,
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    Alpha,
    Active
};

// What an animation does over time to the objects under its animator. Targets are paths of child
// names from the animator's object ("" is the object itself).
struct AnimationClip {
    struct SpriteKey {
        float time;
        std::string sprite;
    };
    struct SpriteTrack {
        std::string target;
        std::vector<SpriteKey> keys;
    };
    struct CurveTrack {
        std::string target;
        AnimatedProperty property;
        AnimationCurve curve;
    };

    std::string name;
    float length = 0;
    bool loop = true;
    std::vector<SpriteTrack> sprites;
    std::vector<CurveTrack> curves;

    // A looping flip-book of frames at a fixed rate on the animator's own sprite.
    static std::shared_ptr<AnimationClip> FlipBook(std::string name, std::vector<std::string> frames,
                                                   float fps, bool loop, std::string target = "");
};

// Plays named states, each showing a clip. Asking for the state already playing lets it play on.
// Transitions fire on a trigger or a boolean, or when a non-looping state ends.
class Animator : public Behaviour {
public:
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    // from "" means from any state. An empty trigger and boolean means "when the state ends".
    void AddTransition(std::string from, std::string to, std::string trigger, std::string boolName = "",
                       bool boolValue = true);

    void Play(std::string_view state);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    const std::string& currentState() const;
    float stateTime() const { return stateTime_; }
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }
    // Animators of interface overlays run on real time.
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
    // Applies the current state at its current time (also done every frame).
    void Evaluate();
    // For clips that only change how things look: while the animator's object is more than `margin`
    // world units outside every camera's view, its time and transitions go on but its clip is not
    // applied; the first frame it is near a view again applies the clip at its time then, as if it
    // had been applied all along. Negative (the default): applied every frame wherever it is.
    void SetCullMargin(float margin) { cullMargin_ = margin; }
    // Whether the last frame left the clip unapplied.
    bool culled() const { return culled_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    // A track's object and the components its values go to. Components stay with their object
    // for its life, so they are looked up again only when the object has gained one since.
    struct Target {
        GameObject* object = nullptr;
        SpriteRenderer* sprite = nullptr;
        Graphic* graphic = nullptr;
        size_t lookedUpAmong = kNotLookedUp;  // how many components the object had then
    };
    static constexpr size_t kNotLookedUp = static_cast<size_t>(-1);
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed;
        std::vector<Target> spriteTargets;
        std::vector<Target> curveTargets;
    };
    struct Transition {
        std::string from, to, trigger, boolName;
        bool boolValue;
        // The names above as indexes, worked out when states or transitions were last added.
        int fromState = kAnyState;
        int toState = kNoState;
        int param = -1;  // the trigger's or boolean's
    };
    static constexpr int kAnyState = -1;
    static constexpr int kNoState = -2;
    struct Param {
        std::string name;
        bool value;
        bool trigger;
    };

    int FindState(std::string_view name) const;
    Param* FindParam(std::string_view name, bool trigger, bool create);
    void Enter(int state);
    void ResolveTargets(State& s);
    static void LookUpComponents(Target& target);
    static void ApplyProperty(Target& target, AnimatedProperty p, float v);
    void CheckTransitions(bool ended);
    void ResolveTransitions();
    int ParamIndex(std::string_view name) const;
    bool OutOfView() const;

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Param> params_;
    int current_ = -1;
    float stateTime_ = 0;
    float cullMargin_ = -1;
    // The object's world position as the view test last read it, and the transform version then.
    mutable Vec2 viewPosition_;
    mutable uint64_t viewPositionVersion_ = 0;
    bool unscaledTime_ = false;
    bool culled_ = false;
    bool transitionsResolved_ = false;
};

}  // namespace engine
