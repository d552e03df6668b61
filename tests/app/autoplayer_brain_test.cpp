// The bot's decisions on small screens made by hand: one piece, one rope, the character.

#include "app/autoplayer_brain.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/game_trap_piece_spear.h"

namespace vf {
namespace {

// A screen with the character at (x, y) and the view as the run shows it around a hanging character.
AutoplayerView Screen(float x, float y, bool onRope) {
    AutoplayerView v;
    v.running = true;
    v.onRope = onRope;
    v.x = x;
    v.y = y;
    v.viewTop = y + 460;
    v.viewBottom = y - 1460;
    return v;
}

BotHazard LeftWallSpear(float y, float length, float stopTimer, int moveDirection, float anchor) {
    BotHazard h;
    h.kind = BotHazardKind::Spear;
    h.x = -540;
    h.y = y;
    h.side = 1;
    h.length = length;
    h.hideLength = length - GameTrapPieceSpear::valSpearViewLength;
    h.anchor = anchor;
    h.stopTimer = stopTimer;
    h.moveDirection = moveDirection;
    return h;
}

BotKeys Decide(const AutoplayerView& view) {
    auto brain = std::make_unique<AutoplayerBrain>();
    return brain->Decide(view);
}

TEST(AutoplayerBrain, OnARopeItWaitsForASpearThatWouldHitAndJumpsWhenItStaysBack) {
    // A spear across the whole shaft 300 pixels below a short rope: a jump reaches its height in
    // about 0.95 s, while the spear is out from 0.35 s to 1.2 s after a 0.2 s hold.
    struct Case {
        const char* what;
        float stopTimer;
        bool jumps;
    };
    for (const Case& c : {Case{"about to thrust", 0.2f, false}, Case{"just pulled back", 1.75f, true}}) {
        SCOPED_TRACE(c.what);
        AutoplayerView v = Screen(0, 0, true);
        v.AddRope({0, 100, 0});
        v.AddHazard(LeftWallSpear(-300, 1080, c.stopTimer, 1, -(1080 - 75)));
        EXPECT_EQ(Decide(v).press, c.jumps);
    }
}

TEST(AutoplayerBrain, DoesNotGrabARopeThatARunningBladeIsAboutToCross) {
    // Falling too fast to steer for long, beside a rope; a rail blade at the character's height
    // runs toward the rope (reaching it in 0.25 s) or away from it.
    struct Case {
        const char* what;
        int direction;
        bool grabs;
    };
    for (const Case& c :
         {Case{"blade running at the rope", 1, false}, Case{"blade running away", -1, true}}) {
        SCOPED_TRACE(c.what);
        AutoplayerView v = Screen(200, 0, false);
        v.vy = -3000;
        v.AddRope({200, 300, -900});
        BotHazard rail;
        rail.kind = BotHazardKind::RailBlade;
        rail.x = 0;
        rail.y = 0;
        rail.startX = -400;
        rail.endX = 400;
        rail.lerp = 0.625f;  // the blade at x 100
        rail.lerpPerSec = 0.5f;
        rail.direction = c.direction;
        v.AddHazard(rail);
        EXPECT_EQ(Decide(v).press, c.grabs);
    }
}

TEST(AutoplayerBrain, SteersAroundABladeBelowAndFallsStraightWithoutOne) {
    struct Case {
        const char* what;
        bool blade;
    };
    for (const Case& c : {Case{"blade 500 px below", true}, Case{"nothing below", false}}) {
        SCOPED_TRACE(c.what);
        AutoplayerView v = Screen(0, 0, false);
        v.vy = -1000;
        if (c.blade) {
            BotHazard blade;
            blade.kind = BotHazardKind::Blade;
            blade.x = 0;
            blade.y = -500;
            v.AddHazard(blade);
        }
        const BotKeys keys = Decide(v);
        EXPECT_EQ(keys.left || keys.right, c.blade);
        EXPECT_FALSE(keys.left && keys.right);
        EXPECT_FALSE(keys.press) << "no rope to grab";
    }
}

}  // namespace
}  // namespace vf
