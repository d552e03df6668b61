#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/fwd.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/platform_events.h"

namespace vf {

// Scripted input for the headless runner, one event per line:
//   <frame> key down|up <KeyName>            Left, Right, Up, Down, Space, Escape, Enter, ...
//   <frame> pointer down|up|move <id> <x> <y>  design pixels, y down; id -1 is the mouse
//   <frame> text <utf8>                       committed text, the rest of the line as it stands
//   <frame> tap <name>                        the mouse pressed and released at the centre of the
//                                             active UI element of that name, found when fed
// Blank lines and lines starting with '#' are skipped. Frames count from 1; the events of frame N
// are fed right before frame N runs, in file order.
struct ScriptedInputEvent {
    enum class Kind : uint8_t { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, Text, Tap };
    int frame = 1;
    Kind kind = Kind::KeyDown;
    engine::Key key = engine::Key::Unknown;
    int64_t pointerId = engine::kMousePointerId;
    engine::Vec2 position;
    std::string text;  // the text typed, or the name of the element tapped
    int line = 0;      // where it stands in its file
};

// Bad lines listed one by one; a script larger than kMaxScriptBytes is refused unread.
inline constexpr size_t kMaxListedErrors = 20;
inline constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;  // a sane bound for a hand-made script

struct InputScript {
    std::vector<ScriptedInputEvent> events;  // by frame, file order within a frame
    // "<file>:<line>: <problem>", one per bad line up to kMaxListedErrors, then one line counting
    // the rest; control bytes are shown as \xNN.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// `fileName` only names the file in the messages.
InputScript ParseInputScript(std::string_view text, std::string_view fileName);
// Reads and parses a file; an unreadable file is an error naming it.
InputScript LoadInputScript(const std::string& path);

// The engine's key of a script's key name ("Space", "Left", ...); Unknown for other names.
engine::Key KeyFromName(std::string_view name);
// The script's name of a key, the inverse of KeyFromName; empty for Unknown.
std::string_view KeyName(engine::Key key);

// Feeds a script frame by frame: each event goes into the frame's input state as the platform's
// event pump would put it (keys; the mouse's left button or a finger) and to `listener` as the
// matching platform event, which is how the UI hears of it. A tap looks its element up in `ui`
// when its frame comes.
class ScriptedInput {
public:
    // `fileName` only names the file in the messages.
    ScriptedInput(std::vector<ScriptedInputEvent> events, std::string fileName)
        : events_(std::move(events)), fileName_(std::move(fileName)) {}

    // Feeds the events of `frame` (and any of earlier frames not fed yet). False when a tap names
    // no active element: error() tells which, and the events after it stay unfed.
    bool Feed(int frame, engine::Input& input, engine::PlatformEventListener& listener, engine::UiSystem& ui);
    bool finished() const { return next_ >= events_.size(); }
    // "<file>:<line>: no active UI element "<name>"" after a failed Feed.
    const std::string& error() const { return error_; }

private:
    std::vector<ScriptedInputEvent> events_;
    std::string fileName_;
    std::string error_;
    size_t next_ = 0;
};

}  // namespace vf
