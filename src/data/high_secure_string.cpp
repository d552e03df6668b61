/*
 * Masks a text per UTF-16 code unit, converting from UTF-8 before masking and back only after
 * unmasking. Each write draws its own mask, and the endless task started on enabling swaps the
 * mask after every random wait.
 */
#include "data/high_secure_string.h"

#include "data/utf.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"

namespace vf {

HighSecureString* HighSecureString::Spawn(engine::GameObject& parent) {
    engine::GameObject* object = parent.engine().CreateObject(valObjectName, &parent);
    return object->AddComponent<HighSecureString>();
}

char16_t HighSecureString::DrawMask() {
    // The draw gives 0 to 65534, so the cast to char16_t loses nothing.
    return static_cast<char16_t>(random().RangeIntExclusive(0, MaskedText::valMaskEnd));
}

std::string HighSecureString::GetString() const {
    return Utf16ToUtf8(m_Value.GetString());
}

void HighSecureString::SetString(std::string_view data) {
    m_Value.SetString(Utf8ToUtf16(data), DrawMask());
}

void HighSecureString::SetFloat(float data) {
    m_Value.SetFloat(data, DrawMask());
}

void HighSecureString::OnEnable() {
    StartTask(ScureCoroutine());
}

engine::Task HighSecureString::ScureCoroutine() {
    while (true) {
        co_await engine::WaitSeconds{random().RangeFloatInclusive(0.0f, valRemaskLongestSec)};
        m_Value.Remask(DrawMask());
    }
}

}  // namespace vf
