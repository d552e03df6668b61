#pragma once

#include "data/data_listener.h"
#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/ref.h"

namespace vf {

// The scene's music player. It follows the music setting of the player data store: silent while
// the setting is off, playing while it is on; music already playing is left running. The store
// tells it of a changed setting while it is registered as the store's music-player listener.
class GameBGM : public engine::Behaviour, public IDataListener {
public:
    static GameBGM* instance() { return s_instance.Get(); }

    // Scene setting: clip, looping and volume of the scene's music.
    engine::AudioSource* m_AudioSource = nullptr;

    // Starts or stops the music to match the music setting.
    virtual void UpdateOnOff();
    void UpdateSettingBGM() override { UpdateOnOff(); }

protected:
    void OnCreate() override;
    void Start() override;

private:
    static inline engine::Ref<GameBGM> s_instance;
    engine::Connection m_DataConnection;
};

}  // namespace vf
