#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "data/xor_mask.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

namespace vf {

class HighSecureInt;
class HighSecureString;

// The persistent utility object: the save cipher and the masked-value helpers. One lives from
// start-up to shutdown; a later copy destroys itself when created. The cipher calls work before
// the object's own start-up too: each derives the key material first when it is missing.
class BaseUtil : public engine::Behaviour {
public:
    static constexpr std::int32_t valDefaultSecureIntKey = vf::valDefaultSecureIntKey;
    static constexpr char16_t valDefaultSecureStringKey = vf::valDefaultSecureStringKey;

    static BaseUtil* instance() { return s_instance.Get(); }

    // Derives the key and IV unless both are present.
    void AESSecureInit();
    std::string AESEncrypt(std::string_view input);
    std::vector<std::uint8_t> AESEncrypt(std::span<const std::uint8_t> bytesToBeEncrypted);
    Result<std::string, CipherError> AESDecrypt(std::string_view input);
    Result<std::vector<std::uint8_t>, CipherError> AESDecrypt(
        std::span<const std::uint8_t> bytesToBeDecrypted);

    static std::int32_t XORSecureInt(std::int32_t number, std::int32_t key);
    static std::u16string XORSecureString(std::u16string_view text, char16_t key);

    // A holder on a new object "HighScureFloat" under `parent`, or under this object when none.
    HighSecureInt* SpawnHighSecureInt(engine::GameObject* parent = nullptr);
    HighSecureString* SpawnHighSecureString(engine::GameObject* parent = nullptr);

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<BaseUtil> s_instance;

    SaveCipher m_Cipher{SaveCipherSettings::Default()};
};

}  // namespace vf
