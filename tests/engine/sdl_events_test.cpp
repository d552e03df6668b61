/*
 * Checks how SDL events become engine input, in two layers. The mapping functions are called
 * directly with tables of values, while the event pump is driven through SDL's own queue with
 * hand-built events. In the pump tests a frame starts the input state afresh and then drains the
 * queue, after which the assertions look at three results: the input state, what the recording
 * listener received, and the pump's own flags. State carries over from frame to frame, so the
 * order of pushes and frames within a test matters.
 */
#include "engine/sdl_events.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer.h"

namespace engine {
namespace {

TEST(SdlEventMapping, ScancodesToKeys) {
    const struct {
        // Plain int rather than SDL_Scancode, so the table can hold values outside SDL's range
        // such as -1 and 9999; these must give Unknown, not index past a lookup table.
        int scancode;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_LALT, Key::LeftAlt},
        {SDL_SCANCODE_RALT, Key::RightAlt},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_Q, Key::Unknown},
        {SDL_SCANCODE_F10, Key::Unknown},
        {SDL_SCANCODE_UNKNOWN, Key::Unknown},
        {9999, Key::Unknown},
        {-1, Key::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFromScancode(c.scancode), c.key) << "scancode " << c.scancode;
    }
}

TEST(SdlEventMapping, MouseButtonsAndSynthesisedEvents) {
    // SDL numbers left 1, middle 2 and right 3, but the engine wants left 0, right 1 and middle 2,
    // so subtracting one would swap right and middle. Anything else gives -1.
    EXPECT_EQ(MouseButtonIndex(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(MouseButtonIndex(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(MouseButtonIndex(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(MouseButtonIndex(SDL_BUTTON_X1), -1);
    EXPECT_EQ(MouseButtonIndex(0), -1);

    // SDL can mirror touches as mouse events and mouse events as touches, marking each copy with a
    // reserved device id. Recognising both ids keeps one press from being counted twice.
    EXPECT_TRUE(IsTouchMouse(SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(IsTouchMouse(0));
    EXPECT_FALSE(IsTouchMouse(1));
    EXPECT_TRUE(IsMouseTouch(SDL_MOUSE_TOUCHID));
    EXPECT_FALSE(IsMouseTouch(0));
    EXPECT_FALSE(IsMouseTouch(3));

    // The second argument says whether Alt is held: F11 works without it, Enter needs it, and Alt
    // alone does not make another key a chord.
    EXPECT_TRUE(IsFullscreenChord(Key::F11, false));
    EXPECT_TRUE(IsFullscreenChord(Key::Enter, true));
    EXPECT_FALSE(IsFullscreenChord(Key::Enter, false));
    EXPECT_FALSE(IsFullscreenChord(Key::Space, true));
}

TEST(SdlEventMapping, TouchNormalisedToDesign) {
    // Touches run from 0 to 1 across the window. They are scaled to drawable pixels, shifted by
    // the bars and divided by the fit scale. For the high-DPI row, x is 0.25 * 1080 = 270 at scale
    // 1, giving 270. Over the left bar, 480 - 656 = -176, and -176 / 0.5625 is about -313: a touch
    // on a bar is not clamped to the design.
    const struct {
        const char* name;
        int windowW, windowH, drawableW, drawableH;
        Vec2 touch;
        Vec2 design;
    } cases[] = {
        {"window at half the design size", 540, 960, 540, 960, {0.5f, 0.5f}, {540, 960}},
        {"corner", 540, 960, 540, 960, {1, 1}, {1080, 1920}},
        {"high-DPI drawable twice the window", 540, 960, 1080, 1920, {0.25f, 0.75f}, {270, 1440}},
        // 1920 x 1080: the design is 607.5 wide (scale 0.5625) between bars of 656 pixels.
        {"landscape centre", 1920, 1080, 1920, 1080, {0.5f, 0.5f}, {540, 960}},
        {"landscape over the left bar", 1920, 1080, 1920, 1080, {0.25f, 0}, {(480 - 656) / 0.5625f, 0}},
        {"landscape high-DPI", 960, 540, 1920, 1080, {0.5f, 1}, {540, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 got = TouchToDesign(c.touch, c.windowW, c.windowH, c.drawableW, c.drawableH, 1080, 1920);
        // One drawable pixel at scale 0.5625 is about 1.8 design pixels, so a tolerance of 2
        // allows for bars rounded to whole pixels.
        EXPECT_NEAR(got.x, c.design.x, 2.0f);
        EXPECT_NEAR(got.y, c.design.y, 2.0f);
    }
}

struct Recorder : PlatformEventListener {
    std::vector<PlatformPointerEvent> pointers;
    std::vector<KeyEvent> keys;
    std::string text;
    std::string composing;
    int focusLost = 0;
    int raw = 0;
    // Not owned; null means the recorder stays registered.
    SdlEventPump* removeFrom = nullptr;  // removes itself at its first pointer event

    void OnPointer(const PlatformPointerEvent& e) override {
        // Stored before the removal below, so the event that triggers the removal is still
        // counted.
        pointers.push_back(e);
        if (removeFrom) removeFrom->RemoveListener(*this);
    }
    void OnKey(const KeyEvent& e) override { keys.push_back(e); }
    // Committed text accumulates, while the composition below is replaced, since each editing
    // event carries the current composition. Both copy the view into a string of their own.
    void OnTextInput(std::string_view utf8) override { text += utf8; }
    void OnTextEditing(std::string_view utf8, int, int) override { composing = utf8; }
    void OnFocusLost() override { ++focusLost; }
    void OnRawEvent(const void*) override { ++raw; }
};

// A 540 x 960 window on SDL's dummy video driver: window coordinates are half the design's.
class SdlEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. This must run before the
        // renderer starts SDL video, which reads the variable then.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        RendererConfig config;
        config.forceSoftware = true;
        config.windowWidth = 540;
        config.windowHeight = 960;
        ASSERT_TRUE(renderer.Init(config)) << renderer.LastError();
        // The window SDL made for the renderer, for the events that name it.
        for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        // Creating the window can queue events of its own; left in place, they would upset the
        // exact counts the tests expect.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        pump = std::make_unique<SdlEventPump>(input, &renderer);
        pump->AddListener(recorder);
    }
    void TearDown() override {
        // The pump was given a pointer to the renderer, so it goes first.
        pump.reset();
        renderer.Shutdown();
    }

    // SDL copies the event into its queue, so a local is enough. A result other than 1 means it
    // was filtered out or failed. The assertion leaves only this helper, not the calling test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Only the scancode is filled in and the keycode stays zero, so these tests depend on keys
    // being mapped by physical position.
    static void PushKey(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    // Coordinates are window pixels, half of the design pixels the assertions use.
    static void PushMouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        Push(e);
    }
    // Coordinates are fractions of the window from 0 to 1, unlike the mouse helper's pixels.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = SDL_GetWindowID(window);
        Push(e);
    }
    static void PushWindow(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }
    // One frame: the input state starts a new frame, then the events are read.
    void Frame() {
        // The order matters: starting the input frame after pumping would wipe the presses and
        // releases just read.
        input.BeginFrame();
        pump->Pump();
    }

    Renderer renderer;
    SDL_Window* window = nullptr;
    Input input;
    Recorder recorder;
    // Held by pointer because it can be built only once the renderer has been initialised.
    std::unique_ptr<SdlEventPump> pump;
};

TEST_F(SdlEventPumpTest, KeysReachInputAndListeners) {
    EXPECT_FALSE(SdlEventPump::textInputOn());  // an IME must not take the game's keys
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKey(Key::Left));
    ASSERT_EQ(recorder.keys.size(), 2u);
    // A key the engine has no name for still reaches listeners, with its scancode kept to tell it
    // apart.
    EXPECT_EQ(recorder.keys[1].key, Key::Unknown);
    EXPECT_EQ(recorder.keys[1].scancode, SDL_SCANCODE_Q);
    EXPECT_EQ(recorder.raw, 2);

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, KMOD_NONE, 1);  // repeat: still held, not pressed again
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKey(Key::Left));
    EXPECT_TRUE(recorder.keys.back().repeat);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::Left));
    EXPECT_FALSE(input.GetKey(Key::Left));
}

TEST_F(SdlEventPumpTest, MouseInDesignPixelsWithTouchMadeMouseEventsDropped) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(recorder.pointers.empty());

    // At scale 0.5 the point becomes 270 / 0.5 = 540 and 480 / 0.5 = 960, the centre of the
    // design.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_NEAR(input.mousePosition().x, 540, 1);
    EXPECT_NEAR(input.mousePosition().y, 960, 1);
    ASSERT_EQ(recorder.pointers.size(), 1u);
    EXPECT_EQ(recorder.pointers[0].phase, PointerPhase::Down);
    EXPECT_EQ(recorder.pointers[0].id, kMousePointerId);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 54;
    move.motion.y = 96;
    Push(move);
    // Queued after the real move, so if it were not dropped the final x would be 1000 instead of
    // 108.
    move.motion.which = SDL_TOUCH_MOUSEID;
    move.motion.x = 500;
    Push(move);
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 54, 96);  // not held: no release
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 54, 96);
    Frame();
    EXPECT_NEAR(input.mousePosition().x, 108, 1);
    EXPECT_NEAR(input.mousePosition().y, 192, 1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButtonUp(1));
    // The earlier press, one move and two releases. Listeners do get the right button's release,
    // although the input state ignores it because that button was never down.
    ASSERT_EQ(recorder.pointers.size(), 4u);
    EXPECT_EQ(recorder.pointers[1].phase, PointerPhase::Move);
    EXPECT_EQ(recorder.pointers[3].phase, PointerPhase::Up);
    EXPECT_EQ(recorder.pointers[3].button, 0);
}

TEST_F(SdlEventPumpTest, TwoFingersAtOnceAndMouseMadeTouchesDropped) {
    PushFinger(SDL_FINGERDOWN, 7, 0.1f, 0.9f);  // holding left, low on the screen
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // tapping jump
    PushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    Frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].id, 7);
    // 0.1 * 1080 = 108 and 0.9 * 1920 = 1728.
    EXPECT_NEAR(input.touches()[0].position.x, 108, 1);
    EXPECT_NEAR(input.touches()[0].position.y, 1728, 1);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
    ASSERT_EQ(recorder.pointers.size(), 2u);
    EXPECT_EQ(recorder.pointers[1].id, 8);

    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERMOTION, 7, 0.12f, 0.9f);
    Frame();
    // A lifted finger stays in the list for the frame in which it ends, and the order of first
    // contact holds even though its release was queued before the other's move.
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Ended);
    // No events this time: the ended touch disappears and the one still down becomes stationary by
    // itself.
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
}

TEST_F(SdlEventPumpTest, WindowEventsSetFlagsAndReleaseWhatIsHeld) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Frame();
    ASSERT_TRUE(input.GetKey(Key::Space));
    EXPECT_TRUE(pump->hasFocus());

    // No key or finger release is queued. Losing focus must produce them, or Space would stay held
    // if its release went to another window.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(pump->focusLost());
    EXPECT_FALSE(pump->hasFocus());
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(recorder.focusLost, 1);

    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(pump->focusLost());
    EXPECT_TRUE(pump->hasFocus());
    EXPECT_FALSE(pump->quitRequested());

    PushWindow(SDL_WINDOWEVENT_CLOSE);
    Frame();
    EXPECT_TRUE(pump->quitRequested());
}

TEST_F(SdlEventPumpTest, AudioDevicesTextAndListenerRemoval) {
    std::vector<AudioDeviceEvent> devices;
    // The callback refers to the local vector, so every pump that may call it has to happen within
    // this test body.
    pump->SetAudioDeviceCallback([&](AudioDeviceEvent e) { devices.push_back(e); });
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEADDED;
    e.adevice.which = 2;
    Push(e);
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.iscapture = 1;  // a microphone: not followed
    Push(e);
    e.adevice.iscapture = 0;
    Push(e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xea\xb0\x80");  // U+AC00
    Push(text);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "\xe3\x81\x8b");  // U+304B
    Push(edit);
    Frame();
    EXPECT_EQ(devices, (std::vector<AudioDeviceEvent>{AudioDeviceEvent::OutputAdded,
                                                      AudioDeviceEvent::OutputRemoved}));
    // Each character is three UTF-8 bytes, which must arrive whole and unchanged.
    EXPECT_EQ(recorder.text, "\xea\xb0\x80");
    EXPECT_EQ(recorder.composing, "\xe3\x81\x8b");

    // A listener that removes itself mid-pump hears nothing after.
    Recorder second;
    // Registered after the recorder, so it sits behind the entry that vanishes during delivery.
    // Erasing that entry in the middle of a loop could shift this one and make it miss the first
    // event; it must receive both.
    pump->AddListener(second);
    recorder.removeFrom = pump.get();
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(recorder.pointers.size(), 1u);
    EXPECT_EQ(second.pointers.size(), 2u);
    // This listener is a local, but the pump lives until TearDown, so it has to be unregistered
    // before it goes out of scope.
    pump->RemoveListener(second);
}

TEST_F(SdlEventPumpTest, AltEnterAndF11ToggleFullscreen) {
    // The Alt key itself is never pushed; the modifier bits on the Enter event are what make the
    // chord.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    Frame();
    EXPECT_TRUE(pump->fullscreen());
    // Fullscreen is a borderless window over the display, and going back restores the window.
    SDL_Rect display;
    // Asks for the display the window is on, since its size is what the fullscreen window must
    // match.
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display), 0);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    EXPECT_FALSE(input.GetKeyDown(Key::Enter));  // the chord is the window's
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, 1);  // a repeat toggles nothing
    Frame();
    EXPECT_TRUE(pump->fullscreen());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
    Frame();
    EXPECT_FALSE(pump->fullscreen());
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Without Alt the same key goes to the game and leaves the window as it is.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Enter));
    EXPECT_FALSE(pump->fullscreen());
}

}  // namespace
}  // namespace engine
