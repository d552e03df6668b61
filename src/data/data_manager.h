#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

// PLACEHOLDER: the player data store is written on its own branch; this declares only what the
// shaft's pieces read (the sound-effect setting) so they compile. The real header replaces it.
class DataManager : public engine::Behaviour {
public:
    static DataManager* instance() { return s_instance.Get(); }

    bool m_SettingSE = true;

protected:
    void OnCreate() override { s_instance = this; }

private:
    static inline engine::Ref<DataManager> s_instance;
};

}  // namespace vf
