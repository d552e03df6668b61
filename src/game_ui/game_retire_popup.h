#pragma once

#include <cstdint>

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

enum class ReplayAnswer : uint8_t;

// The pause dialog: give up the run (Yes: the results) or keep playing (No or the back key: the
// resume countdown). What follows is decided when the closing animation has ended.
class GameRetirePopup : public Popup {
public:
    enum class CloseTypeEnum : int32_t { YesButton = 0, NoButton = 1 };

    static constexpr const char* valExplainTextKey = "GameRetirePopup_ExplainText";
    static constexpr const char* valYesTextKey = "GameRetirePopup_YesText";
    static constexpr const char* valNoTextKey = "GameRetirePopup_NoText";

    static GameRetirePopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Text* m_ExplainText = nullptr;
    engine::Text* m_YesText = nullptr;
    engine::Text* m_NoText = nullptr;
    CloseTypeEnum m_CloseType = CloseTypeEnum::NoButton;

    void Init(engine::Camera* uiCamera) override;
    void OnYesButtonClick();
    void OnNoButtonClick();
    void CloseByESC() override;
    void OnCloseEnd() override;
    void UpdateLanguage() override;

private:
    // False when the dialog takes no answer now.
    bool CloseAs(CloseTypeEnum type);
    static void NoteAnswer(ReplayAnswer answer);
    static inline engine::Ref<GameRetirePopup> s_instance;
};

}  // namespace vf
