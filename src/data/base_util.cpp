/*
 * Starts and ends the persistent BaseUtil object and forwards its cipher, masking and holder
 * calls. The cipher calls share the object's one m_Cipher, and so one key and IV, while the
 * masking calls are static and need no instance.
 */
#include "data/base_util.h"

#include "data/high_secure_int.h"
#include "data/high_secure_string.h"
#include "data/save_cipher_settings.h"
#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"
#include "engine/render_system.h"

namespace vf {

void BaseUtil::OnCreate() {
    // A later copy stops here, before it is marked persistent or derives any keys.
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    engine().DontDestroyOnLoad(&gameObject());
    // The cipher calls would derive the keys on demand; doing it now moves that work to start-up.
    AESSecureInit();
}

void BaseUtil::OnDestroy() {
    engine::RenderSystem* render = engine().render();
    if (!render) return;
    // The slots hold the textures by id, so they have to be given back by hand.
    for (CapturedSlot& slot : m_CapturedSlots) render->DestroyTexture(slot.texture);
    m_CapturedSlots.clear();
}

void BaseUtil::AESSecureInit() {
    m_Cipher.AESSecureInit();
}

std::string BaseUtil::AESEncrypt(std::string_view input) {
    return m_Cipher.AESEncrypt(input);
}

std::vector<std::uint8_t> BaseUtil::AESEncrypt(std::span<const std::uint8_t> bytesToBeEncrypted) {
    return m_Cipher.AESEncrypt(bytesToBeEncrypted);
}

Result<std::string, CipherError> BaseUtil::AESDecrypt(std::string_view input) {
    return m_Cipher.AESDecrypt(input);
}

Result<std::vector<std::uint8_t>, CipherError> BaseUtil::AESDecrypt(
    std::span<const std::uint8_t> bytesToBeDecrypted) {
    return m_Cipher.AESDecrypt(bytesToBeDecrypted);
}

std::int32_t BaseUtil::XORSecureInt(std::int32_t number, std::int32_t key) {
    // The vf:: is needed: the bare name would find this member first and call itself without end.
    return vf::XORSecureInt(number, key);
}

std::u16string BaseUtil::XORSecureString(std::u16string_view text, char16_t key) {
    return vf::XORSecureString(text, key);
}

HighSecureInt* BaseUtil::SpawnHighSecureInt(engine::GameObject* parent) {
    // Without a parent the holder hangs under this object and lives as long as it does.
    return HighSecureInt::Spawn(parent ? *parent : gameObject());
}

HighSecureString* BaseUtil::SpawnHighSecureString(engine::GameObject* parent) {
    return HighSecureString::Spawn(parent ? *parent : gameObject());
}

}  // namespace vf
