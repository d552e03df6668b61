/*
 * Keeps the stored value apart from any fixed mask: each SetInt draws one, and the task started on
 * enabling loops for good, waiting a random 0 to 10 s and then storing the same value again under
 * a newly drawn mask.
 */
#include "data/high_secure_int.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"

namespace vf {

HighSecureInt* HighSecureInt::Spawn(engine::GameObject& parent) {
    engine::GameObject* object = parent.engine().CreateObject(valObjectName, &parent);
    return object->AddComponent<HighSecureInt>();
}

std::int32_t HighSecureInt::DrawMask() {
    return random().RangeIntExclusive(MaskedInt::valMaskLowest, MaskedInt::valMaskEnd);
}

void HighSecureInt::SetInt(std::int32_t data) {
    m_Value.SetInt(data, DrawMask());
}

void HighSecureInt::OnEnable() {
    StartTask(ScureCoroutine());
}

engine::Task HighSecureInt::ScureCoroutine() {
    while (true) {
        co_await engine::WaitSeconds{random().RangeFloatInclusive(0.0f, valRemaskLongestSec)};
        m_Value.Remask(DrawMask());
    }
}

}  // namespace vf
