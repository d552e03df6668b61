/*
 * Runs a state machine over animation clips and writes the sampled values to game objects. Each
 * frame Update advances the state's time, lets CheckTransitions change state and then, unless the
 * object is out of view, has Evaluate apply sprite frames and curve values. Transitions name their
 * states and parameters; the names become indexes on the first check after a state or transition
 * is added. Track targets and their components are cached per state on first use.
 */
#include "engine/animator.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace engine {

std::shared_ptr<AnimationClip> AnimationClip::FlipBook(std::string name, std::vector<std::string> frames,
                                                       float fps, bool loop, std::string target) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->loop = loop;
    SpriteTrack track{std::move(target), {}};
    // With no positive rate all keys sit at 0 and the length is 0, so Evaluate shows the last
    // frame.
    const float step = fps > 0 ? 1.0f / fps : 0;
    for (size_t i = 0; i < frames.size(); ++i)
        track.keys.push_back({step * static_cast<float>(i), std::move(frames[i])});
    // The length counts one step per frame, so the last frame shows as long as the others: 4
    // frames at 8 fps start at 0, 0.125, 0.25 and 0.375, and the length is 0.5.
    clip->length = step * static_cast<float>(track.keys.size());
    clip->sprites.push_back(std::move(track));
    return clip;
}

// The first state added becomes current but is not applied here. The clip must not be null, as
// Update and Evaluate dereference it.
void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    states_.push_back({std::move(name), std::move(clip), speed, {}, {}});
    if (current_ < 0) current_ = 0;
    transitionsResolved_ = false;
}

void Animator::AddTransition(std::string from, std::string to, std::string trigger, std::string boolName,
                             bool boolValue) {
    // Creating the parameters here means ResolveTransitions finds each one. Parameters are only
    // ever appended, so names first used in SetTrigger or SetBool later leave its indexes valid.
    if (!trigger.empty()) FindParam(trigger, true, true);
    if (!boolName.empty()) FindParam(boolName, false, true);
    transitions_.push_back(
        {std::move(from), std::move(to), std::move(trigger), std::move(boolName), boolValue});
    transitionsResolved_ = false;
}

int Animator::ParamIndex(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::ResolveTransitions() {
    for (Transition& t : transitions_) {
        const int from = FindState(t.from);
        // An unknown source must become kNoState: FindState's -1 equals kAnyState and would let
        // the transition fire from every state.
        t.fromState = t.from.empty() ? kAnyState : (from >= 0 ? from : kNoState);
        const int to = FindState(t.to);
        t.toState = to >= 0 ? to : kNoState;
        t.param = ParamIndex(!t.trigger.empty() ? t.trigger : t.boolName);
    }
    transitionsResolved_ = true;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The trigger argument matters only for a new entry; an existing name is returned whatever its
// kind. The pointer lasts until the next parameter is added.
Animator::Param* Animator::FindParam(std::string_view name, bool trigger, bool create) {
    for (auto& p : params_) {
        if (p.name == name) return &p;
    }
    if (!create) return nullptr;
    params_.push_back({std::string(name), false, trigger});
    return &params_.back();
}

const std::string& Animator::currentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[current_].name : kNone;
}

void Animator::Play(std::string_view state) {
    const int s = FindState(state);
    if (s < 0 || s == current_) return;
    Enter(s);
}

void Animator::Enter(int state) {
    current_ = state;
    stateTime_ = 0;
    Evaluate();
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, true, true)) p->value = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, true, false)) p->value = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, false, true)) p->value = value;
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& p : params_) {
        if (p.name == name) return p.value;
    }
    return false;
}

void Animator::OnEnable() {
    if (current_ >= 0) Evaluate();
}

void Animator::Update() {
    if (current_ < 0) return;
    const float dt = unscaledTime_ ? time().unscaledDeltaTime : time().deltaTime;
    const State& s = states_[current_];
    stateTime_ += dt * s.speed;
    // Judged on the state that was playing, before a transition can replace it and reset
    // stateTime_.
    const bool ended = !s.clip->loop && stateTime_ >= s.clip->length;
    CheckTransitions(ended);
    culled_ = OutOfView();
    if (!culled_) Evaluate();
}

bool Animator::OutOfView() const {
    if (cullMargin_ < 0) return false;
    const GameObject& self = gameObject();
    if (viewPositionVersion_ != self.transformVersion()) {
        viewPosition_ = self.WorldPosition();
        viewPositionVersion_ = self.transformVersion();
    }
    return !engine().views().Near(viewPosition_, cullMargin_);
}

// Transitions are tried in the order they were added and at most one fires per call, so earlier
// ones win.
void Animator::CheckTransitions(bool ended) {
    if (transitions_.empty()) return;
    if (!transitionsResolved_) ResolveTransitions();
    for (const auto& t : transitions_) {
        if (t.fromState != kAnyState && t.fromState != current_) continue;
        bool fire;
        if (!t.trigger.empty()) {
            Param* p = t.param >= 0 ? &params_[t.param] : nullptr;
            fire = p && p->value;
            // Consumed by the transition that fires, so one SetTrigger causes one change.
            if (fire) p->value = false;
        } else if (!t.boolName.empty()) {
            // A boolean keeps its value after firing, so without the last test a transition from
            // any state would re-enter its target on each frame and hold it at time 0.
            fire = t.param >= 0 && params_[t.param].value == t.boolValue && current_ != t.toState;
        } else {
            fire = ended;
        }
        if (fire) {
            if (t.toState >= 0) Enter(t.toState);
            return;
        }
    }
}

// The target lists run parallel to the clip's track lists and are built once per state, so the
// clip's tracks must not change after its first use.
void Animator::ResolveTargets(State& s) {
    if (!s.spriteTargets.empty() || !s.curveTargets.empty()) return;
    GameObject& self = gameObject();
    const auto target = [&self](const std::string& path) {
        return Target{path.empty() ? &self : self.Find(path)};
    };
    for (const auto& track : s.clip->sprites) s.spriteTargets.push_back(target(track.target));
    for (const auto& track : s.clip->curves) s.curveTargets.push_back(target(track.target));
}

void Animator::LookUpComponents(Target& target) {
    const size_t count = target.object->behaviours().size();
    // The component count serves as the cache key; kNotLookedUp matches no real count, so the
    // first call does the lookup.
    if (target.lookedUpAmong == count) return;
    target.sprite = target.object->GetComponent<SpriteRenderer>();
    target.graphic = target.sprite ? nullptr : target.object->GetComponent<Graphic>();
    target.lookedUpAmong = count;
}

void Animator::ApplyProperty(Target& target, AnimatedProperty p, float v) {
    GameObject& o = *target.object;
    // Each axis has its own property, so the whole vector is read and one part replaced, which
    // keeps what other tracks wrote.
    Vec3 pos = o.localPosition();
    Vec3 scale = o.localScale();
    switch (p) {
        case AnimatedProperty::PositionX:
            pos.x = v;
            o.SetLocalPosition(pos);
            break;
        case AnimatedProperty::PositionY:
            pos.y = v;
            o.SetLocalPosition(pos);
            break;
        case AnimatedProperty::Rotation:
            o.SetLocalRotation(v);
            break;
        case AnimatedProperty::ScaleX:
            scale.x = v;
            o.SetLocalScale(scale);
            break;
        case AnimatedProperty::ScaleY:
            scale.y = v;
            o.SetLocalScale(scale);
            break;
        case AnimatedProperty::Active:
            o.SetActive(v >= 0.5f);
            break;
        default: {
            // Colour goes to the object's sprite, or to its UI graphic (an overlay on a canvas).
            LookUpComponents(target);
            SpriteRenderer* sr = target.sprite;
            Graphic* graphic = target.graphic;
            if (!sr && !graphic) break;
            // Starting from the current colour lets separate channel tracks add up on one object.
            Color c = sr ? sr->color() : graphic->color();
            if (p == AnimatedProperty::ColorR) c.r = v;
            if (p == AnimatedProperty::ColorG) c.g = v;
            if (p == AnimatedProperty::ColorB) c.b = v;
            if (p == AnimatedProperty::Alpha) c.a = v;
            if (sr)
                sr->SetColor(c);
            else
                graphic->SetColor(c);
        }
    }
}

void Animator::Evaluate() {
    if (current_ < 0) return;
    State& s = states_[current_];
    ResolveTargets(s);
    const AnimationClip& clip = *s.clip;
    float t = stateTime_;
    // A looping clip of length 0 is not wrapped but falls to the clamp, which holds it at 0.
    if (clip.loop && clip.length > 0)
        t = WrapTime(t, clip.length);
    else if (t > clip.length)
        t = clip.length;
    for (size_t i = 0; i < clip.sprites.size(); ++i) {
        Target& target = s.spriteTargets[i];
        const auto& keys = clip.sprites[i].keys;
        if (!target.object || keys.empty()) continue;
        // Sprites step rather than blend: with keys at 0, 0.125 and 0.25, t = 0.2 shows the
        // second. Before the first key's time the first is shown.
        size_t k = 0;
        while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
        LookUpComponents(target);
        SpriteRenderer* sr = target.sprite;
        if (sr && sr->spriteName() != keys[k].sprite) sr->SetSprite(keys[k].sprite);
    }
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        Target& target = s.curveTargets[i];
        if (target.object) ApplyProperty(target, clip.curves[i].property, clip.curves[i].curve.Evaluate(t));
    }
}

}  // namespace engine
