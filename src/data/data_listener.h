#pragma once

namespace vf {

// What the player data store tells the screens that show its values. A screen registers itself
// with DataManager while it is alive (and unregisters when it goes) and overrides the calls it
// needs; each call has an empty default. The store calls exactly these, at the moments the
// screens rely on:
//   home screen:      UpdateGold, UpdateHighScore, UpdateCharacter, UpdateFreeGold
//   character dialog: UpdateCharacter
class IDataListener {
public:
    virtual ~IDataListener() = default;

    virtual void UpdateGold() {}
    virtual void UpdateHighScore() {}
    virtual void UpdateCharacter() {}
    virtual void UpdateFreeGold() {}
};

// The screens the store notifies; each role has at most one listener at a time.
enum class DataListenerRole { HomeScreen, CharacterDialog };

}  // namespace vf
