/*
 * Checks the path of scripted input from text to the game. Parsing turns each line into an event
 * or an error with file and line number, and sorts the events by frame. A ScriptedInput then takes
 * the events over and hands out those of one frame per Feed call, updating the input state and
 * telling a listener, while the UI system is used to find the elements that taps name. The tests
 * call Feed with rising frame numbers and compare the recorded lines with the expected ones. A
 * failed tap stops the feed and leaves its reason in error().
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui_event_bridge.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

using Kind = ScriptedInputEvent::Kind;

// Writes each platform event it hears as one line.
class RecordingListener : public engine::PlatformEventListener {
public:
    std::vector<std::string> lines;
    void OnPointer(const engine::PlatformPointerEvent& e) override {
        const char* phase = e.phase == engine::PointerPhase::Down ? "down"
                            : e.phase == engine::PointerPhase::Up ? "up"
                                                                  : "move";
        // Positions are cut to whole pixels to keep the expected lines short, so a fraction such
        // as the .5 of 1700.5 would not show here.
        lines.push_back("pointer " + std::string(phase) + " " + std::to_string(e.id) + " button " +
                        std::to_string(e.button) + " at " + std::to_string(static_cast<int>(e.position.x)) +
                        "," + std::to_string(static_cast<int>(e.position.y)));
    }
    void OnKey(const engine::KeyEvent& e) override {
        lines.push_back(std::string("key ") + (e.down ? "down " : "up ") +
                        std::to_string(static_cast<int>(e.key)));
    }
    void OnTextInput(std::string_view utf8) override { lines.push_back("text " + std::string(utf8)); }
};

TEST(InputScript, ParsesEachKindOfLine) {
    // Fields that a kind of line does not use must keep their defaults: Key::Unknown, pointer -1,
    // position zero and empty text.
    struct Case {
        const char* line;
        int frame;
        Kind kind;
        engine::Key key;
        int64_t pointer;
        engine::Vec2 at;
        const char* text;
    };
    // The odd spacing is deliberate. Blanks and tabs around words are skipped, and a carriage
    // return at the end is dropped. Text is different: only the one space after the word text is
    // taken off, so "8 text  two spaces" types " two spaces", and a # inside it is typed and
    // starts no comment. Numbers may have a fraction or an exponent, so 1e2 is 100, and positions
    // may lie outside the screen.
    const Case cases[] = {
        {"1 key down Space", 1, Kind::KeyDown, engine::Key::Space, -1, {}, ""},
        {"  12\tkey   up\tLeft  ", 12, Kind::KeyUp, engine::Key::Left, -1, {}, ""},
        {"3 key down Pause", 3, Kind::KeyDown, engine::Key::Pause, -1, {}, ""},
        {"4 pointer down -1 540 1700.5", 4, Kind::PointerDown, engine::Key::Unknown, -1, {540, 1700.5f}, ""},
        {"5 pointer move 3 -20 2000", 5, Kind::PointerMove, engine::Key::Unknown, 3, {-20, 2000}, ""},
        {"6 pointer up 3 1e2 0", 6, Kind::PointerUp, engine::Key::Unknown, 3, {100, 0}, ""},
        {"7 text 이름 # kept", 7, Kind::Text, engine::Key::Unknown, -1, {}, "이름 # kept"},
        {"8 text  two spaces", 8, Kind::Text, engine::Key::Unknown, -1, {}, " two spaces"},
        {"9 key up Escape\r", 9, Kind::KeyUp, engine::Key::Escape, -1, {}, ""},
        {"10 tap StartButton  ", 10, Kind::Tap, engine::Key::Unknown, -1, {}, "StartButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const InputScript script = ParseInputScript(c.line, "case.txt");
        // The message is evaluated only when the assertion fails, so front() is not called on an
        // empty list.
        ASSERT_TRUE(script.ok()) << script.errors.front();
        ASSERT_EQ(script.events.size(), 1u);
        const ScriptedInputEvent& e = script.events[0];
        EXPECT_EQ(e.frame, c.frame);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.pointerId, c.pointer);
        EXPECT_EQ(e.position, c.at);
        EXPECT_EQ(e.text, c.text);
    }
}

TEST(InputScript, EveryKeyHasOneNameThatReadsBackAsIt) {
    for (int i = 0; i < static_cast<int>(engine::Key::Count); ++i) {
        const auto key = static_cast<engine::Key>(i);
        SCOPED_TRACE(i);
        // Unknown has no name, so a script has no way to ask for it.
        if (key == engine::Key::Unknown) {
            EXPECT_TRUE(KeyName(key).empty());
            continue;
        }
        ASSERT_FALSE(KeyName(key).empty());
        // Reading the name back also proves that names are unique: if two keys shared one, at
        // least one of them would come back as the other.
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
        const InputScript script = ParseInputScript("2 key down " + std::string(KeyName(key)), "keys.txt");
        ASSERT_TRUE(script.ok());
        EXPECT_EQ(script.events.front().key, key);
    }
}

TEST(InputScript, EveryBadLineIsReportedWithItsFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each line breaks one rule. Key names are case-sensitive, so space is not Space. The value
    // nan is refused although number parsers commonly accept it, and -1 is the only negative
    // pointer id. A surplus word is an error and is not ignored, which also means that a tap
    // cannot name an element with a space in its name.
    const Case cases[] = {
        {"0 key down Space", "the frame must be a whole number of at least 1, not \"0\""},
        {"x key down Space", "the frame must be a whole number of at least 1, not \"x\""},
        {"1.5 key down Space", "the frame must be a whole number of at least 1, not \"1.5\""},
        {"2 key press Space", "key needs down or up, not \"press\""},
        {"2 key down space", "unknown key \"space\""},
        {"2 key down", "key down needs a key name"},
        {"2 key down Space Left", "unexpected \"Left\" at the end"},
        {"3 pointer tap -1 1 2", "pointer needs down, up or move, not \"tap\""},
        {"3 pointer down -1 1", "the pointer needs an id, an x and a y in design pixels"},
        {"3 pointer down -2 1 2", "the pointer id must be -1 (the mouse) or a finger number, not \"-2\""},
        {"3 pointer down one 1 2", "the pointer id must be -1 (the mouse) or a finger number, not \"one\""},
        {"3 pointer down 1 a 2", "the pointer's x and y must be numbers, not \"a 2\""},
        {"3 pointer down 1 nan 2", "the pointer's x and y must be numbers, not \"nan 2\""},
        {"4 text", "text needs something to type"},
        {"4 text \xff\xfe", "the text is not valid UTF-8"},
        {"5 click 1 2", "expected key, pointer, text or tap after the frame, not \"click\""},
        {"6 tap", "tap needs the name of a UI element"},
        {"6 tap Start Button", "unexpected \"Button\" at the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string file =
            std::string("# a comment\n\n1 key down Space\n") + c.line + "\n2 key up Space\n";
        const InputScript script = ParseInputScript(file, "runs/start.txt");
        // One bad line gives one error, even where more than one thing could be said about it.
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_EQ(script.errors[0], std::string("runs/start.txt:4: ") + c.message);
        EXPECT_EQ(script.events.size(), 2u) << "the good lines are kept";
    }
}

TEST(InputScript, EventsAreOrderedByFrameKeepingTheFileOrderWithinOne) {
    const InputScript script = ParseInputScript(
        "  # comment\n5 key down Left\n2 pointer down 1 0 0\n5 key up Left\n2 text a\n\n1 key down Right",
        "f");
    ASSERT_TRUE(script.ok());
    std::vector<int> lines;
    for (const ScriptedInputEvent& e : script.events) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{7, 3, 5, 2, 4}));
}

TEST(InputScript, AFileThatCannotBeReadIsAnErrorNamingIt) {
    test::TempFolder folder;
    // The second path is the folder itself: it exists but cannot be read as a script, and gets the
    // same message as a missing file.
    for (const std::string& path : {folder.File("missing.txt"), folder.path().string()}) {
        const InputScript script = LoadInputScript(path);
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_EQ(script.errors[0], path + ": cannot read the input script");
    }
}

TEST(InputScript, TheErrorListStopsAfterTwentyLinesWithACountAndShowsNoControlBytes) {
    std::string text = "1 key down \x1b[2J\x07\n";  // a terminal's clear-screen and bell
    // With the line above this makes 30 bad lines: 20 are listed and the last entry counts the
    // other 10.
    for (int i = 0; i < 29; ++i) text += "x\n";
    const InputScript script = ParseInputScript(text, "s.txt");
    ASSERT_EQ(script.errors.size(), kMaxListedErrors + 1);
    // Control bytes from the script are shown as \x and two capital hex digits, so printing the
    // error cannot clear or ring the terminal.
    EXPECT_EQ(script.errors.front(), "s.txt:1: unknown key \"\\x1B[2J\\x07\"");
    EXPECT_EQ(script.errors.back(), "s.txt: 10 more bad lines not listed");
    for (const std::string& e : script.errors) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // would fail the check.
        for (const char c : e) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << e;
    }
}

TEST(InputScript, AFileBeyondTheSizeBoundIsRefusedWithoutReadingIt) {
    test::TempFolder folder;
    const std::string path = folder.File("big.txt");
    // The comma operator writes the file first, since resize_file needs one that exists, and then
    // passes the path on. The file is stretched to one byte over the bound, the smallest size that
    // must be refused.
    std::filesystem::resize_file((test::WriteTextFile(path, "1 key down Space\n"), path),
                                 kMaxScriptBytes + 1);
    const InputScript script = LoadInputScript(path);
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_NE(script.errors[0].find("bytes, more than"), std::string::npos) << script.errors[0];
    EXPECT_TRUE(script.events.empty());
}

TEST(InputScript, FeedsEachFrameIntoTheInputStateAndTheListener) {
    InputScript script = ParseInputScript(
        "1 key down Space\n"
        "1 pointer down -1 100 200\n"
        "1 pointer down 4 300 400\n"
        "2 key up Space\n"
        "2 pointer move -1 110 210\n"
        "2 pointer move 4 310 410\n"
        "2 text hi\n"
        "4 pointer up -1 120 220\n"
        "4 pointer up 4 320 420\n",
        "f");
    ASSERT_TRUE(script.ok());
    // The events are moved into the feeder, so script.events is not to be used afterwards.
    ScriptedInput feeder(std::move(script.events), "f");
    engine::Input input;
    RecordingListener listener;
    engine::UiSystem ui;

    EXPECT_TRUE(feeder.Feed(1, input, listener, ui));
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Space));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), (engine::Vec2{100, 200}));
    // Pointer -1 is the mouse and makes no touch; only finger 4 is in the list.
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].id, 4);
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Began);
    const int space = static_cast<int>(engine::Key::Space);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"key down " + std::to_string(space),
                                                        "pointer down -1 button 0 at 100,200",
                                                        "pointer down 4 button 0 at 300,400"}));

    // A new frame begins before the next feed, so the button pressed in frame 1 now counts as held
    // and the finger as moved.
    input.BeginFrame();
    listener.lines.clear();
    EXPECT_TRUE(feeder.Feed(2, input, listener, ui));
    EXPECT_TRUE(input.GetKeyUp(engine::Key::Space));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), (engine::Vec2{110, 210}));
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Moved);
    // A mouse move carries button -1, as no button changes, while a finger's move keeps button 0.
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"key up " + std::to_string(space),
                                                        "pointer move -1 button -1 at 110,210",
                                                        "pointer move 4 button 0 at 310,410", "text hi"}));

    input.BeginFrame();
    listener.lines.clear();
    // A frame with no events is still a success; finished() stays false because frame 4 has yet to
    // come.
    EXPECT_TRUE(feeder.Feed(3, input, listener, ui));
    EXPECT_TRUE(listener.lines.empty()) << "nothing for frame 3";
    EXPECT_FALSE(feeder.finished());

    EXPECT_TRUE(feeder.Feed(4, input, listener, ui));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Ended);
    // Frame 3 left the list empty, so both lines come from frame 4, one for the mouse and one for
    // the finger.
    EXPECT_EQ(listener.lines.size(), 2u);
    EXPECT_TRUE(feeder.finished());
}

// A tap presses and releases the mouse at the centre of the element named, as found when its frame
// comes; an element that is missing or inactive then stops the feed with the script's line.
class TapTest : public EngineFixture {
protected:
    // Holds the click listeners' connections; the listeners write to this fixture's log.
    engine::Connections clicks;

    // The listener keeps the name as a pointer and not as a copy, so pass a literal or a string
    // that outlives the button. The image and the Button are needed as well as the rectangle: an
    // element with a RectTransform alone is not found by a tap.
    engine::GameObject* AddButton(engine::GameObject* parent, const char* name, engine::Vec2 pos) {
        engine::GameObject* o = engine.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition(pos);
        o->AddComponent<engine::Image>();
        clicks +=
            o->AddComponent<engine::Button>()->onClick.AddListener([this, name] { log.push_back(name); });
        return o;
    }
};

TEST_F(TapTest, PressesTheNamedElementAtItsCentreAndClicksIt) {
    engine::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The offset is from the middle of a 1080 by 1920 screen, with y pointing up, while screen
    // positions count down from the top: 540 - 240 = 300 and 960 - 460 = 500.
    AddButton(canvas, "Go", {-240, 460});  // centre at (300, 500) on screen
    engine::GameObject* later = AddButton(canvas, "Later", {0, 0});
    later->SetActive(false);
    InputScript script = ParseInputScript("1 tap Go\n2 tap Later\n3 tap Go\n", "taps.txt");
    ASSERT_TRUE(script.ok());
    ScriptedInput feeder(std::move(script.events), "taps.txt");
    RecordingListener listener;

    ASSERT_TRUE(feeder.Feed(1, engine.input(), listener, engine.ui()));
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"pointer down -1 button 0 at 300,500",
                                                        "pointer up -1 button 0 at 300,500"}));
    EXPECT_TRUE(engine.input().GetMouseButtonDown(0));
    EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
    EXPECT_FALSE(engine.input().GetMouseButton(0)) << "released within the frame";

    // Fed to the UI itself, the tap clicks the button.
    engine::UiEventBridge bridge(engine.ui());
    InputScript again = ParseInputScript("1 tap Go\n", "again.txt");
    // The first feeder told only the recording listener, so no click has been logged yet. This
    // second one goes through the bridge, and the single Go in the log is its own.
    ScriptedInput(std::move(again.events), "again.txt").Feed(1, engine.input(), bridge, engine.ui());
    EXPECT_EQ(log, (std::vector<std::string>{"Go"}));

    // Later exists but is inactive, so frame 2 fails. The tap on Go in frame 3 is still waiting,
    // which keeps finished() false.
    EXPECT_FALSE(feeder.Feed(2, engine.input(), listener, engine.ui()));
    EXPECT_EQ(feeder.error(), "taps.txt:2: no active UI element \"Later\"");
    EXPECT_FALSE(feeder.finished()) << "nothing after the bad tap is fed";
}

TEST_F(TapTest, NamesThatAreNotActiveElementsAreReported) {
    engine::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    AddButton(canvas, "Shown", {0, 0});
    engine::GameObject* hiddenParent = engine.CreateObject("Hidden", canvas);
    AddButton(hiddenParent, "UnderHidden", {0, 0});
    hiddenParent->SetActive(false);
    engine::GameObject* off = engine.CreateObject("Off");
    off->AddComponent<engine::Canvas>()->SetEnabled(false);
    AddButton(off, "OnDisabledCanvas", {0, 0});
    engine.CreateObject("Plain", canvas)->AddComponent<engine::RectTransform>();  // takes no pointer

    // In order: no such object, an inactive parent, a disabled canvas, an element that takes no
    // pointer, and a name in the wrong case.
    for (const char* name : {"Missing", "UnderHidden", "OnDisabledCanvas", "Plain", "shown"}) {
        SCOPED_TRACE(name);
        InputScript script = ParseInputScript(std::string("7 tap ") + name, "s.txt");
        ScriptedInput feeder(std::move(script.events), "s.txt");
        RecordingListener listener;
        EXPECT_FALSE(feeder.Feed(7, engine.input(), listener, engine.ui()));
        // The error gives the script line, 1, and not the frame, 7.
        EXPECT_EQ(feeder.error(), std::string("s.txt:1: no active UI element \"") + name + "\"");
        // The element is looked up before anything is sent, so a failed tap leaves no press
        // without its release.
        EXPECT_TRUE(listener.lines.empty());
    }
}

}  // namespace
}  // namespace vf
