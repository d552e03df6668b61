#pragma once

#include <array>
#include <cstdint>

namespace vf {

class GameBaseUI;
class GameManager;

// A rope as it shows on screen: its column x and the part of it inside the view.
struct BotRope {
    float x = 0, top = 0, bottom = 0;
    // The grab rule of the game: within reach beside the rope, or of its top or bottom point.
    bool InReach(float px, float py, float reach) const;
    // Where a grab from (px, py) puts the character.
    void NearPoint(float px, float py, float& outX, float& outY) const;
};

struct BotItem {
    float x = 0, y = 0, radius = 0;
    bool time = false;  // a time item; otherwise a coin
};

enum class BotHazardKind : uint8_t { Spear, Blade, RailBlade, Arrow };

// A trap piece on screen with the state of its cycle, in the run's pixel space. Each kind reads
// only its own fields.
struct BotHazard {
    BotHazardKind kind = BotHazardKind::Blade;
    float x = 0, y = 0;  // the piece's position
    float side = 1;      // spears and launchers: 1 faces +x, -1 faces -x
    // Spear: where its anchor is along its own x, how far it pulls back, its length, the hold
    // left and the next movement (1 thrust, -1 pull back).
    float anchor = 0, hideLength = 0, length = 0, stopTimer = 0;
    int moveDirection = 1;
    // Blade on a rail: the ends relative to the piece, the blade's fraction along it, the
    // fraction per second and its running direction (above 0: toward the end).
    float startX = 0, endX = 0, lerp = 0, lerpPerSec = 0;
    int direction = 1;
    // Arrow: its x along the launcher's own x and the wait before it flies.
    float arrowX = 0, delay = 0;
};

// What the bot knows of a run: what a player sees on screen, nothing below its bottom edge.
struct AutoplayerView {
    static constexpr int kMaxRopes = 48;
    static constexpr int kMaxItems = 48;
    static constexpr int kMaxHazards = 64;

    bool running = false;   // a run is on screen and takes the controls
    bool tutorial = false;  // the tutorial pages cover the screen
    bool onRope = false;
    bool invulnerable = false;
    float godTime = 0;                   // seconds of invulnerability left
    float x = 0, y = 0, vx = 0, vy = 0;  // the character, pixels and pixels per second
    float viewTop = 0, viewBottom = 0;   // the screen's edges in the run's pixel space

    int ropeCount = 0, itemCount = 0, hazardCount = 0;
    std::array<BotRope, kMaxRopes> ropes{};
    std::array<BotItem, kMaxItems> items{};
    std::array<BotHazard, kMaxHazards> hazards{};

    void Clear();
    void AddRope(const BotRope& rope);
    void AddItem(const BotItem& item);
    void AddHazard(const BotHazard& hazard);
};

// Fills view from the run on screen; a view with running false when there is none or the run
// is suspended. Allocates nothing.
void ReadScreen(const GameManager* gm, const GameBaseUI* ui, AutoplayerView& view);

}  // namespace vf
