#pragma once

#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

// The full-screen 3-2-1 countdown on real time after a declined retire dialog or an accepted
// continue; its end resumes the run. Stopping it (OnCloseEnd) resumes time at once too, which the
// caller pauses again when it opens another dialog.
class GameResumeTimer : public Popup {
public:
    static GameResumeTimer* instance() { return s_instance.Get(); }

    // Scene settings: the pictures of the digits.
    engine::GameObject* m_3 = nullptr;
    // Ticks as each digit shows and sounds "go" as the run resumes.
    engine::AudioSource* m_SoundSource = nullptr;
    static constexpr const char* valTickSound = "countdown_tick";
    static constexpr const char* valGoSound = "countdown_go";
    engine::GameObject* m_2 = nullptr;
    engine::GameObject* m_1 = nullptr;

    void Init(engine::Camera* uiCamera) override;
    void Open() override;
    engine::Task OpenCoroutine() override;
    void OnCloseEnd() override;
    void Stop() { OnCloseEnd(); }

    // The digit shown now: 3, 2, 1, or 0 while none is.
    int shownDigit() const;

private:
    static void Show(engine::GameObject* digit, bool on);
    static inline engine::Ref<GameResumeTimer> s_instance;
};

}  // namespace vf
