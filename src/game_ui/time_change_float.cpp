#include "game_ui/time_change_float.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/translation_table.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"

namespace vf {

namespace {

constexpr engine::Color kLoss{1.0f, 0.36f, 0.3f, 1};
constexpr engine::Color kGain{0.5f, 0.95f, 0.4f, 1};
constexpr engine::Vec2 kStart{0, -280};  // under the time bar, from the top centre
constexpr int kFontSize = 64;

// "−15" or "+5": whole seconds with a sign (a true minus sign, not a hyphen).
std::string Signed(float seconds) {
    const long whole = std::lround(std::fabs(seconds));
    return (seconds < 0 ? "\u2212" : "+") + std::to_string(whole);
}

// What a float of that change says, in the current language.
std::string Label(float seconds) {
    return FormatPlaceholder(ui::Translate(TimeChangeFloat::valTextKey), Signed(seconds));
}

}  // namespace

void TimeChangeFloat::Warm(std::initializer_list<float> changes) {
    // Every text of the pool draws alike: the first one renders them for all, and the others find
    // them warmed (taking their own place in the text cache now, not when first shown).
    std::vector<std::string> labels;
    for (const float seconds : changes) labels.push_back(Label(seconds));
    const engine::TextLanguage language = ui::CurrentTextLanguage();
    for (engine::Text* text : m_Texts) {
        if (!text) continue;
        text->ForgetWarmed();
        for (const std::string& label : labels) text->Warm(label, language);
    }
}

void TimeChangeFloat::Show(float seconds) {
    const int slot = next_;
    next_ = (next_ + 1) % valPoolSize;
    engine::Text* text = m_Texts[static_cast<size_t>(slot)];
    if (!text) return;
    age_[static_cast<size_t>(slot)] = 0;
    text->SetLanguage(ui::CurrentTextLanguage());
    text->SetText(Label(seconds));
    text->SetColor(seconds < 0 ? kLoss : kGain);
    if (auto* rect = text->gameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(kStart);
    text->gameObject().SetActive(true);
}

int TimeChangeFloat::showing() const {
    int n = 0;
    for (const engine::Text* t : m_Texts) n += t && t->gameObject().activeSelf() ? 1 : 0;
    return n;
}

void TimeChangeFloat::Update() {
    const float dt = time().unscaledDeltaTime;
    for (size_t i = 0; i < m_Texts.size(); ++i) {
        engine::Text* text = m_Texts[i];
        if (!text || !text->gameObject().activeSelf()) continue;
        age_[i] += dt;
        const float t = age_[i] / valDuration;
        if (t >= 1) {
            text->gameObject().SetActive(false);
            continue;
        }
        if (auto* rect = text->gameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({kStart.x, kStart.y + valRise * t});
        engine::Color c = text->color();
        c.a = t < 0.5f ? 1 : 1 - (t - 0.5f) * 2;
        text->SetColor(c);
    }
}

TimeChangeFloat* BuildTimeChangeFloat(engine::Engine& engine, engine::GameObject* hud) {
    engine::GameObject* root = engine.CreateObject("TimeChange", hud);
    auto* floats = root->AddComponent<TimeChangeFloat>();
    for (int i = 0; i < TimeChangeFloat::valPoolSize; ++i) {
        engine::GameObject* o =
            ui::MakeRect(engine, hud, "TimeChange" + std::to_string(i), {0.5f, 1}, kStart, {400, 90});
        engine::Text* text = ui::AddText(*o, kFontSize);
        text->SetBold(true);
        text->SetRaycastTarget(false);
        o->SetActive(false);
        floats->m_Texts[static_cast<size_t>(i)] = text;
    }
    return floats;
}

}  // namespace vf
