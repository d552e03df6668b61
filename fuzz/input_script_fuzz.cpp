// The scripted input of the headless runner: events come in frame order, and each event written
// back as a script line parses to the same event.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/input_script.h"
#include "fuzz_check.h"

namespace {

using Kind = vf::ScriptedInputEvent::Kind;

std::string Number(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string Line(const vf::ScriptedInputEvent& e) {
    std::string line = std::to_string(e.frame) + ' ';
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            return line + "key " + (e.kind == Kind::KeyDown ? "down " : "up ") +
                   std::string(vf::KeyName(e.key));
        case Kind::Text:
            return line + "text " + e.text;
        case Kind::Tap:
            return line + "tap " + e.text;
        case Kind::PointerDown:
        case Kind::PointerUp:
        case Kind::PointerMove:
            break;
    }
    const char* phase = e.kind == Kind::PointerDown ? "down" : e.kind == Kind::PointerUp ? "up" : "move";
    return line + "pointer " + phase + ' ' + std::to_string(e.pointerId) + ' ' + Number(e.position.x) + ' ' +
           Number(e.position.y);
}

bool SameEvent(const vf::ScriptedInputEvent& a, const vf::ScriptedInputEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && a.key == b.key && a.pointerId == b.pointerId &&
           a.position.x == b.position.x && a.position.y == b.position.y && a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vf::InputScript script = vf::ParseInputScript(text, "fuzz.txt");

    for (const std::string& error : script.errors) FUZZ_CHECK(error.starts_with("fuzz.txt:"));
    int lastFrame = 1;
    for (const vf::ScriptedInputEvent& e : script.events) {
        FUZZ_CHECK(e.frame >= lastFrame);
        lastFrame = e.frame;
        if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) FUZZ_CHECK(e.key != engine::Key::Unknown);

        // A text or name that ends in "\r" has no line of its own: the reader takes that "\r" for the
        // line end.
        if ((e.kind == Kind::Text || e.kind == Kind::Tap) && e.text.ends_with('\r')) continue;
        const std::string line = Line(e);
        const vf::InputScript again = vf::ParseInputScript(line, "again.txt");
        FUZZ_CHECK(again.ok() && again.events.size() == 1);
        FUZZ_CHECK(SameEvent(again.events.front(), e));
    }
    return 0;
}
