#pragma once

#include <string>
#include <string_view>

#include "data/masked_value.h"
#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/task.h"

namespace vf {

// Keeps a text (or a float, through its general decimal text) in memory only masked, code unit
// by code unit, and draws a fresh mask at random moments of game time (every 0 to 10 s) while
// enabled. Texts are UTF-8 outside; the mask works on their UTF-16 code units.
class HighSecureString : public engine::Behaviour {
public:
    static constexpr const char* valObjectName = "HighScureFloat";
    static constexpr float valRemaskLongestSec = 10.0f;

    // A new object named "HighScureFloat" under `parent` carrying a fresh holder.
    static HighSecureString* Spawn(engine::GameObject& parent);

    std::string GetString() const;
    void SetString(std::string_view data);
    // 0 when the text is not a number (the empty text too).
    float GetFloat() const { return m_Value.GetFloat(); }
    // Rounds to 7 significant digits.
    void SetFloat(float data);

    // The masked fields (`m_XorChar`, `m_DataString`).
    const MaskedText& masked() const { return m_Value; }

protected:
    void OnEnable() override;

private:
    engine::Task ScureCoroutine();
    char16_t DrawMask();

    MaskedText m_Value;
};

}  // namespace vf
