/*
 * Checks the path from a game controller to the game's keys in three stages. A table drives the
 * pure mapping from pad state to keys, then an Input gets the same key from keyboard and pad, and
 * finally a virtual SDL controller runs the whole chain. In that chain SDL events tell Gamepads
 * which pads exist, and Feed passes their current state to an Input as pad keys.
 */
#include "engine/gamepads.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input.h"

TEST(Gamepads, StickDpadAndButtonsMapToTheGameKeys) {
    // Fields left out of a pad initialiser are false, so each row sets one control. Stick values
    // -0.6 and 0.9 press a key, while -0.4 presses none.
    struct Case {
        engine::PadState pad;
        bool left, right, jump, escape, pause, up = false, down = false;
    } cases[] = {
        {{-0.6f}, true, false, false, false, false},
        {{-0.4f}, false, false, false, false, false},  // inside the dead zone
        {{0.9f}, false, true, false, false, false},
        {{0, true}, true, false, false, false, false},
        {{0, false, true}, false, true, false, false, false},
        {{0, false, false, true}, false, false, true, false, false},
        {{0, false, false, false, true}, false, false, false, true, false},
        {{0, false, false, false, false, true}, false, false, false, false, true},
        {{0, false, false, false, false, false, true}, false, false, false, false, false, true, false},
        {{0, false, false, false, false, false, false, true}, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const engine::PadKeys k = engine::MapPad(c.pad);
        EXPECT_EQ(k.left, c.left);
        EXPECT_EQ(k.right, c.right);
        EXPECT_EQ(k.jump, c.jump);
        EXPECT_EQ(k.escape, c.escape);
        EXPECT_EQ(k.pause, c.pause);
        EXPECT_EQ(k.up, c.up);
        EXPECT_EQ(k.down, c.down);
    }
}

TEST(Gamepads, APadAndTheKeyboardShareAKeyWithoutReleasingEachOther) {
    engine::Input in;
    in.KeyDown(engine::Key::Left);
    in.PadKey(engine::Key::Left, true);
    // Starts a new frame, so the press edge is past and only the release is under test.
    in.BeginFrame();
    in.PadKey(engine::Key::Left, false);
    EXPECT_TRUE(in.GetKey(engine::Key::Left));  // the keyboard still holds it
    EXPECT_FALSE(in.GetKeyUp(engine::Key::Left));
    in.KeyUp(engine::Key::Left);
    EXPECT_TRUE(in.GetKeyUp(engine::Key::Left));
    in.BeginFrame();
    in.PadKey(engine::Key::Space, true);
    EXPECT_TRUE(in.GetKeyDown(engine::Key::Space));
    // Without a new frame, the press edge from the first PadKey call would still show.
    in.BeginFrame();
    in.PadKey(engine::Key::Space, true);
    EXPECT_FALSE(in.GetKeyDown(engine::Key::Space));  // holding does not press again
}

TEST(Gamepads, APluggedPadReachesTheKeysAndUnpluggingForgetsIt) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        // The inner block destroys the pads before the SDL subsystem they depend on is shut down.
        engine::Gamepads pads;
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                     SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        auto pump = [&pads] {
            SDL_Event e;
            SDL_PumpEvents();
            while (SDL_PollEvent(&e)) pads.HandleEvent(e);
        };
        pump();
        ASSERT_EQ(pads.count(), 1u);
        // SDL finds a joystick by instance id only once it is open, so a non-null result shows
        // that handling the added event opened it.
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(stick, nullptr);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
        // Virtual values become readable only after this update, so it must come before Feed.
        SDL_JoystickUpdate();
        engine::Input in;
        pads.Feed(in);
        EXPECT_TRUE(in.GetKeyDown(engine::Key::Space));
        EXPECT_TRUE(in.GetKey(engine::Key::Left));
        EXPECT_TRUE(in.GetKeyDown(engine::Key::Down));
        SDL_JoystickDetachVirtual(device);
        pump();
        EXPECT_EQ(pads.count(), 0u);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
