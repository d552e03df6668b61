#include "app/play_content_hash.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "data/replay.h"
#include "engine/whole_file.h"
#include "game/game_manager.h"

namespace vf {
namespace {

class Fnv64 {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<uint8_t>(c);
            hash_ *= 0x100000001b3ULL;
        }
    }
    template <class T>
    void AddValue(T value) {
        Add(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

constexpr const char* kPlayFiles[] = {"data/trap_patterns.json", "data/difficulty.json", "data/shaft.json",
                                      "data/player_skins.json"};

// How the code plays the content, raised whenever a change to it makes the same input play
// otherwise, so that a replay kept by an earlier build is refused by its content instead of being
// played wrong. 1: trap patterns that scrolled away are recycled from every slot of their pool.
constexpr uint32_t kPlayRules = 1;

}  // namespace

uint64_t PlayContentHash(const std::string& assetsDir) {
    Fnv64 hash;
    hash.AddValue(kReplayFormat);
    hash.AddValue(kPlayRules);
    for (const char* name : kPlayFiles) {
        // A file that cannot be read counts as empty: the content loader reports it.
        const std::string bytes = engine::ReadWholeFile(assetsDir + "/" + name).value_or(std::string());
        hash.Add(name);
        hash.AddValue(static_cast<uint64_t>(bytes.size()));
        hash.Add(bytes);
    }
    // The run's tuning that lives in the code.
    using G = GameManager;
    for (const float v : {G::valGameTime,
                          G::valGameTimeDamage,
                          G::valPlayerMoveSpeed,
                          G::valPlayerJumpPower,
                          G::valPlayerDamagedJumpPower,
                          G::valPlayerDamagedGodTime,
                          G::valPlayerMoveMaxXDistance,
                          G::valPlayerMoveMaxYDistance,
                          G::valPlayerRopeMaxDistance,
                          G::valPlayerGravityScale,
                          G::valPlayerMinVelocityY,
                          G::valPlayerMeterMul,
                          G::valRetryTime,
                          G::valMinRetryMeter,
                          G::valCameraDownPos,
                          G::valSpawnDistance,
                          G::valDestroyDistance,
                          G::valRopeXSpace,
                          G::valRopeYSpaceMin,
                          G::valRopeYSpaceMax,
                          G::valItemYSpace,
                          G::valItemXSpace})
        hash.AddValue(v);
    return hash.value();
}

}  // namespace vf
