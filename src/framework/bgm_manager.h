#pragma once

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

// A persistent music player that plays whatever clip it is given. The first one created stays
// for the whole run of the application; later copies destroy themselves.
class BGMManager : public engine::Behaviour {
public:
    static BGMManager* instance() { return s_instance.Get(); }

    engine::AudioSource* m_AudioSource = nullptr;

    // Sets clip as the source's clip and plays it from the beginning.
    void PlayBGM(const engine::AudioClip& clip);

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<BGMManager> s_instance;
};

}  // namespace vf
