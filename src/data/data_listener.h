#pragma once

namespace vf {

// What the player data store tells the screens and players that show its values. A listener
// registers itself with DataManager while it is alive (keeping the token it gets back, which
// unregisters it when it goes) and overrides the calls it needs; each call has an empty default.
// The store calls exactly these, at the moments the listeners rely on:
//   home screen:      UpdateGold, UpdateHighScore, UpdateCharacter, UpdateFreeGold
//   character dialog: UpdateCharacter
//   music player:     UpdateSettingBGM
class IDataListener {
public:
    virtual ~IDataListener() = default;

    virtual void UpdateGold() {}
    virtual void UpdateHighScore() {}
    virtual void UpdateCharacter() {}
    virtual void UpdateFreeGold() {}
    virtual void UpdateSettingBGM() {}
};

// The listeners the store notifies; each role has at most one listener at a time.
enum class DataListenerRole { HomeScreen, CharacterDialog, MusicPlayer };

}  // namespace vf
