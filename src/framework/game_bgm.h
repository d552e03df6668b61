#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

// The scene's music player. It follows the music setting of the player data store.
class GameBGM : public engine::Behaviour {
public:
    static GameBGM* instance() { return s_instance.Get(); }

    // Starts or stops the music to match the music setting.
    virtual void UpdateOnOff();

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<GameBGM> s_instance;
};

}  // namespace vf
