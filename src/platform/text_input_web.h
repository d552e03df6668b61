#pragma once

#include "engine/ui/text_input.h"

namespace vf::platform {

// Text input in the page: an HTML input laid over the focused field, so that phones show their
// keyboard and IME. It is transparent; what is typed is handed to the text input router as the
// desktop's SDL text events are, and the game draws it. Key presses in it go to it alone.
class WebTextInput final : public engine::TextInputBackend {
public:
    // Maps a design-space rect to window (CSS) pixels; the renderer's letterbox knows how.
    using ToWindowRect = engine::UiRect (*)(const engine::UiRect& designRect, void* context);

    WebTextInput(engine::TextInputRouter& router, ToWindowRect toWindow, void* context);
    ~WebTextInput() override;
    WebTextInput(const WebTextInput&) = delete;
    WebTextInput& operator=(const WebTextInput&) = delete;

    void StartTextInput() override;
    void StopTextInput() override;
    void SetTextInputRect(const engine::UiRect& designRect) override;

    // What the page's field reports (vf_page_text): committed text, the IME's composition, or a key.
    enum class PageText : int { Commit = 0, Composition = 1, Backspace = 2, Enter = 3, Escape = 4 };
    void OnPageText(PageText kind, const char* utf8);

private:
    engine::TextInputRouter& router_;
    ToWindowRect toWindow_;
    void* context_;
};

}  // namespace vf::platform
