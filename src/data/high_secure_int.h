#pragma once

#include <cstdint>

#include "data/masked_value.h"
#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/task.h"

namespace vf {

// Keeps an int in memory only masked, and draws a fresh mask at random moments of game time
// (every 0 to 10 s) while enabled. The value read back never changes with the mask.
class HighSecureInt : public engine::Behaviour {
public:
    static constexpr const char* valObjectName = "HighScureFloat";
    static constexpr float valRemaskLongestSec = 10.0f;

    // A new object named "HighScureFloat" under `parent` carrying a fresh holder.
    static HighSecureInt* Spawn(engine::GameObject& parent);

    std::int32_t GetInt() const { return m_Value.GetInt(); }
    void SetInt(std::int32_t data);

    // The masked fields (`m_XORInt`, `m_DataInt`).
    const MaskedInt& masked() const { return m_Value; }

protected:
    void OnEnable() override;

private:
    engine::Task ScureCoroutine();
    std::int32_t DrawMask();

    MaskedInt m_Value;
};

}  // namespace vf
