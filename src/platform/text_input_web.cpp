/*
 * Joins the page's text field to the text input router in both directions. Start, stop and
 * placement requests go out to Module.textField and do nothing if the page has not defined it.
 * Typed text and keys come back through the exported vf_page_text, which finds the current object
 * by a global pointer.
 */
#include "platform/text_input_web.h"

#include <emscripten.h>

namespace vf::platform {

namespace {
// The page has one field overlay, and its events carry no context: they reach the game through here.
WebTextInput* g_pageTextInput = nullptr;
}  // namespace

WebTextInput::WebTextInput(engine::TextInputRouter& router, ToWindowRect toWindow, void* context)
    : router_(router), toWindow_(toWindow), context_(context) {
    g_pageTextInput = this;
}

WebTextInput::~WebTextInput() {
    // A later instance may have taken the pointer over, so only an own registration is cleared.
    // This comes before the stop, so an event raised by stopping the field cannot reach this
    // object.
    if (g_pageTextInput == this) g_pageTextInput = nullptr;
    StopTextInput();
}

void WebTextInput::StartTextInput() {
    // clang-format off
    EM_ASM({ if (Module.textField) Module.textField.start(); });
    // clang-format on
}

void WebTextInput::StopTextInput() {
    // clang-format off
    EM_ASM({ if (Module.textField) Module.textField.stop(); });
    // clang-format on
}

void WebTextInput::SetTextInputRect(const engine::UiRect& designRect) {
    const engine::UiRect r = toWindow_ ? toWindow_(designRect, context_) : designRect;
    // clang-format off
    EM_ASM({ if (Module.textField) Module.textField.place($0, $1, $2, $3); }, r.x, r.y, r.width, r.height);
    // clang-format on
}

void WebTextInput::OnPageText(PageText kind, const char* utf8) {
    switch (kind) {
        case PageText::Commit:
            router_.OnTextInput(utf8);
            break;
        case PageText::Composition:
            router_.OnTextEditing(utf8);
            break;
        case PageText::Backspace:
            router_.OnKey(engine::TextEditKey::Backspace);
            break;
        case PageText::Enter:
            router_.OnKey(engine::TextEditKey::Enter);
            break;
        case PageText::Escape:
            router_.OnKey(engine::TextEditKey::Escape);
            break;
    }
}

}  // namespace vf::platform

extern "C" EMSCRIPTEN_KEEPALIVE void vf_page_text(int kind, const char* utf8) {
    // The page sends a plain int, so these bounds must follow PageText, whose values run from 0 to
    // 4.
    if (vf::platform::g_pageTextInput == nullptr || kind < 0 || kind > 4) return;
    vf::platform::g_pageTextInput->OnPageText(static_cast<vf::platform::WebTextInput::PageText>(kind), utf8);
}
