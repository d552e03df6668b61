#pragma once

#include "engine/fwd.h"

namespace vf {

class MainShopGoldPopup;
class MainShopPopup;

struct ShopDialogs {
    MainShopPopup* shop = nullptr;
    MainShopGoldPopup* gold = nullptr;
};

// The shop and the gold-received dialog, under parent.
ShopDialogs BuildShopDialogs(engine::Engine& engine, engine::GameObject* parent, engine::AudioSource* sound);

}  // namespace vf
