/*
 * Turns a text script into input events sorted by frame and plays them into the engine.
 * LoadInputScript reads the file and passes its text to ParseInputScript, which gathers the good
 * events and the error messages side by side, so a caller has to look at the errors before using
 * the events. ScriptedInput::Feed keeps its place in the sorted events between calls, so they are
 * played once, for frame numbers that do not go back. Key and pointer events reach both
 * engine::Input and the listener, while typed text reaches the listener alone.
 */
#include "app/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/ui/ui_query.h"
#include "engine/utf8.h"

namespace vf {
namespace {

using engine::Key;
using Kind = ScriptedInputEvent::Kind;

struct NamedKey {
    std::string_view name;
    Key key;
};
// Searched in both directions, by KeyFromName and KeyName. Names match exactly, so "left" is not
// found.
constexpr std::array<NamedKey, 19> kKeyNames{{
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Space", Key::Space},
    {"Escape", Key::Escape},
    {"Enter", Key::Enter},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"F11", Key::F11},
    {"LeftAlt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt},
    {"A", Key::A},
    {"D", Key::D},
    {"W", Key::W},
    {"S", Key::S},
    {"Pause", Key::Pause},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
}};
// Only the number of entries is compared, so each key must be listed just once.
static_assert(kKeyNames.size() + 1 == static_cast<size_t>(Key::Count), "every key but Unknown has a name");

// A carriage return is not a blank here; ParseInputScript strips it from the line's end first.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits off the next word of `rest` (words are separated by spaces or tabs).
std::string_view NextWord(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    // The blank after the word stays in `rest`: " key down" gives "key" and leaves " down".
    // ParseEvent relies on this for text events. With no word left, both the result and `rest` are
    // empty.
    rest.remove_prefix(end);
    return word;
}

// The whole word has to be the number: "12x" fails because parsing stops at the x, and so do a
// leading plus sign and a value too large for T. `out` may have been changed even when the result
// is false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// from_chars also accepts "inf" and "nan" for a float, which are no positions on the screen.
bool ParseCoordinate(std::string_view text, float& out) {
    return ParseNumber(text, out) && std::isfinite(out);
}

// One line that is not blank or a comment; an empty result means it parsed.
std::string ParseEvent(std::string_view line, ScriptedInputEvent& e) {
    std::string_view rest = line;
    const std::string_view frame = NextWord(rest);
    // HeadlessInput asks for frame 1 first, so that is the lowest frame a script can name.
    if (!ParseNumber(frame, e.frame) || e.frame < 1)
        return "the frame must be a whole number of at least 1, not \"" + std::string(frame) + "\"";
    const std::string_view what = NextWord(rest);
    if (what == "text") {
        // The text is the rest of the line after the one blank that ends "text".
        if (!rest.empty()) rest.remove_prefix(1);
        // Only one blank was removed, so "5 text  hi" with two blanks types " hi". Blanks at the
        // end of the line are typed too.
        if (rest.empty()) return "text needs something to type";
        if (!engine::IsValidUtf8(rest)) return "the text is not valid UTF-8";
        e.kind = Kind::Text;
        // Copied into the event, because `rest` is a view of the file's text, which is gone once
        // LoadInputScript returns.
        e.text = rest;
        return {};
    }
    if (what == "tap") {
        // The name is a single word, so an element whose name holds a blank cannot be tapped.
        const std::string_view name = NextWord(rest);
        if (name.empty()) return "tap needs the name of a UI element";
        e.kind = Kind::Tap;
        e.text = name;
        if (const std::string_view extra = NextWord(rest); !extra.empty())
            return "unexpected \"" + std::string(extra) + "\" at the end";
        return {};
    }
    // Key and pointer lines both have their phase as the third word, so it is read before they
    // part.
    const std::string_view phase = NextWord(rest);
    if (what == "key") {
        if (phase != "down" && phase != "up")
            return "key needs down or up, not \"" + std::string(phase) + "\"";
        e.kind = phase == "down" ? Kind::KeyDown : Kind::KeyUp;
        const std::string_view name = NextWord(rest);
        if (name.empty()) return "key " + std::string(phase) + " needs a key name";
        e.key = KeyFromName(name);
        if (e.key == Key::Unknown) return "unknown key \"" + std::string(name) + "\"";
    } else if (what == "pointer") {
        if (phase == "down")
            e.kind = Kind::PointerDown;
        else if (phase == "up")
            e.kind = Kind::PointerUp;
        else if (phase == "move")
            e.kind = Kind::PointerMove;
        else
            return "pointer needs down, up or move, not \"" + std::string(phase) + "\"";
        const std::string_view id = NextWord(rest);
        if (!ParseNumber(id, e.pointerId) || e.pointerId < engine::kMousePointerId)
            return "the pointer id must be -1 (the mouse) or a finger number, not \"" + std::string(id) +
                   "\"";
        const std::string_view x = NextWord(rest);
        const std::string_view y = NextWord(rest);
        // A missing x is caught here as well, since NextWord keeps returning empty words once the
        // line is used up.
        if (y.empty()) return "the pointer needs an id, an x and a y in design pixels";
        if (!ParseCoordinate(x, e.position.x) || !ParseCoordinate(y, e.position.y))
            return "the pointer's x and y must be numbers, not \"" + std::string(x) + " " + std::string(y) +
                   "\"";
    } else {
        return "expected key, pointer, text or tap after the frame, not \"" + std::string(what) + "\"";
    }
    if (const std::string_view extra = NextWord(rest); !extra.empty())
        return "unexpected \"" + std::string(extra) + "\" at the end";
    return {};
}

}  // namespace

// Unknown has no entry in the table, so it can stand for "no such name", which ParseEvent reports.
Key KeyFromName(std::string_view name) {
    for (const NamedKey& k : kKeyNames) {
        if (k.name == name) return k.key;
    }
    return Key::Unknown;
}

// The view points into the constant table and stays valid; it is empty for Unknown.
std::string_view KeyName(Key key) {
    for (const NamedKey& k : kKeyNames) {
        if (k.key == key) return k.name;
    }
    return {};
}

// A problem's text as a terminal may show it: control bytes (and DEL) written as \xNN, so that a
// script cannot move the cursor or change the terminal's state through an error message.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would count as below
        // 0x20; unsigned, they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            // The high half comes first: 0x1B gives 1 and then B, written as \x1B.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

InputScript ParseInputScript(std::string_view text, std::string_view fileName) {
    InputScript script;
    int lineNumber = 0;
    int unlisted = 0;  // bad lines beyond the listed ones
    while (!text.empty()) {
        // A last line without a newline ends at the end of the text.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Skips the newline too, but never past the end: for "a\nb" it removes two characters and
        // then one.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        // The line was counted before being skipped, so the numbers in messages match the file.
        if (first == std::string_view::npos || line[first] == '#') continue;
        // A fresh event for each line, so a half-filled one from a bad line leaves nothing behind.
        ScriptedInputEvent e;
        e.line = lineNumber;
        const std::string problem = ParseEvent(line.substr(first), e);
        if (problem.empty()) {
            script.events.push_back(std::move(e));
        } else if (script.errors.size() < kMaxListedErrors) {
            // The problem quotes words of the script, so the whole message goes through Printable.
            script.errors.push_back(
                Printable(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem));
        } else {
            ++unlisted;
        }
    }
    // This summary comes on top of the listed errors, so the list can hold kMaxListedErrors + 1
    // entries.
    if (unlisted > 0) {
        script.errors.push_back(Printable(std::string(fileName)) + ": " + std::to_string(unlisted) +
                                " more bad line" + (unlisted == 1 ? "" : "s") + " not listed");
    }
    // Feed needs the events in frame order. The sort must be stable so that events of one frame
    // keep the file's order, such as a key's down before its up.
    std::stable_sort(
        script.events.begin(), script.events.end(),
        [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    // A directory or a missing path is never opened and ends in the "cannot read" message below.
    // The error code keeps these checks from throwing.
    if (std::filesystem::is_regular_file(path, ec)) {
        // Checked before reading, so an oversized file is never loaded into memory.
        if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxScriptBytes) {
            InputScript script;
            script.errors.push_back(Printable(path) + ": the input script is " + std::to_string(size) +
                                    " bytes, more than the " + std::to_string(kMaxScriptBytes) + " allowed");
            return script;
        }
        in.open(path, std::ios::binary);
    }
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file is no error: copying nothing marks `text` as failed, not `in`, and the parser
    // then returns no events and no errors.
    if (!in.is_open() || in.bad()) {
        InputScript script;
        script.errors.push_back(Printable(path) + ": cannot read the input script");
        return script;
    }
    return ParseInputScript(text.str(), path);
}

bool ScriptedInput::Feed(int frame, engine::Input& input, engine::PlatformEventListener& listener,
                         engine::UiSystem& ui) {
    // Events of frames already passed are still fed, not skipped: if the first call is for frame
    // 3, those of frames 1 and 2 come with it.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const ScriptedInputEvent& e = events_[next_];
        const bool mouse = e.pointerId == engine::kMousePointerId;
        // Starts as a press with button 0; the cases below change only what differs before passing
        // it on.
        engine::PlatformPointerEvent pointer{engine::PointerPhase::Down, e.pointerId, 0, e.position};
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp: {
                const bool down = e.kind == Kind::KeyDown;
                // engine::Input is updated before the listener is told, here and in the pointer
                // cases, so the listener finds the new state there.
                if (down) {
                    input.KeyDown(e.key);
                } else {
                    input.KeyUp(e.key);
                }
                listener.OnKey(engine::KeyEvent{e.key, 0, down, false});
                break;
            }
            case Kind::PointerDown:
                if (mouse)
                    input.MouseDown(0, e.position);
                else
                    input.TouchDown(e.pointerId, e.position);
                listener.OnPointer(pointer);
                break;
            case Kind::PointerUp:
                if (mouse)
                    input.MouseUp(0, e.position);
                else
                    input.TouchUp(e.pointerId, e.position);
                pointer.phase = engine::PointerPhase::Up;
                listener.OnPointer(pointer);
                break;
            case Kind::PointerMove:
                if (mouse)
                    input.MouseMove(e.position);
                else
                    input.TouchMove(e.pointerId, e.position);
                pointer.phase = engine::PointerPhase::Move;
                // A mouse move carries button -1, a finger's move keeps 0.
                pointer.button = mouse ? -1 : 0;
                listener.OnPointer(pointer);
                break;
            case Kind::Text:
                listener.OnTextInput(e.text);
                break;
            case Kind::Tap: {
                // Looked up when the tap is due, after the earlier events of this call were fed,
                // so the script needs no coordinates.
                const std::optional<engine::UiRect> element = engine::FindActiveUiElement(ui, e.text);
                if (!element) {
                    error_ = fileName_ + ":" + std::to_string(e.line) + ": no active UI element \"" + e.text +
                             "\"";
                    // `next_` still points at this tap, so another call would try it again before
                    // any later event.
                    return false;
                }
                pointer.position = element->center();
                // Press and release both happen within this call, at the element's centre, so a
                // tap needs no second event in the script.
                input.MouseDown(0, pointer.position);
                listener.OnPointer(pointer);
                input.MouseUp(0, pointer.position);
                pointer.phase = engine::PointerPhase::Up;
                listener.OnPointer(pointer);
                break;
            }
        }
    }
    // Also the result when no event was due or the script has run out.
    return true;
}

}  // namespace vf
