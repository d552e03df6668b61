// The shipped character templates: which sound each action of the character plays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/data_manager.h"
#include "data/data_store_fixture.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "game/game_player.h"
#include "game/player_templates.h"

namespace vf {
namespace {

// Builds the character from the real skins file instead of by hand, so the tests cover the sounds
// that the templates assign. A failed assertion in SetUp keeps the test body from running, so the
// body may use both pointers without checking them.
class PlayerSounds : public test::DataStoreFixture {
protected:
    void SetUp() override {
        data = Start();
        // The returned list holds the problems found in the file, so empty means it was read
        // cleanly. Registration has to come before the Load below, which looks the template up by
        // its path.
        ASSERT_TRUE(RegisterPlayerTemplates(engine.templates(),
                                            std::string(VF_SOURCE_ASSETS) + "/data/player_skins.json")
                        .empty());
        engine::Engine::Construction construction(engine);
        engine::GameObject* root = engine.Instantiate(engine.templates().Load("Characters/Monkey/Player"));
        ASSERT_NE(root, nullptr);
        player = root->GetComponent<GamePlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->m_AudioSource, nullptr);
    }
    DataManager* data = nullptr;
    GamePlayer* player = nullptr;
};

TEST_F(PlayerSounds, EachActionPlaysItsOwnSoundWhileSoundEffectsAreOn) {
    const struct {
        const char* action;
        std::function<void(GamePlayer&)> act;
        const char* sound;
    } cases[] = {
        {"jump", [](GamePlayer& p) { p.Jump(10); }, "jump"},
        {"grab", [](GamePlayer& p) { p.Grabbed(); }, "grab"},
        {"hit", [](GamePlayer& p) { p.Damaged(5, 1); }, "hit"},
        {"coin", [](GamePlayer& p) { p.GetItem(); }, "item_gold"},
        {"clock", [](GamePlayer& p) { p.GetTimeItem(); }, "item_time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Switched on again for each case, because the case before it ended with the setting off.
        data->settingSE(true);
        // The cases share one audio source whose count keeps growing, so each one compares with
        // the count at its own start.
        const int before = player->m_AudioSource->playCount();
        c.act(*player);
        EXPECT_EQ(player->m_AudioSource->playCount(), before + 1);
        EXPECT_EQ(player->m_AudioSource->lastPlayed(), c.sound);
        data->settingSE(false);
        // The same action runs a second time with the setting off; the count must stay at before +
        // 1, the one play from the first call.
        c.act(*player);
        EXPECT_EQ(player->m_AudioSource->playCount(), before + 1) << "the sound-effect setting is off";
    }
}

}  // namespace
}  // namespace vf
