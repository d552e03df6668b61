#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/template_registry.h"
#include "game/object_pool.h"
#include "game/shaft_layout.h"
#include "game/trap_piece_owner.h"

namespace vf {

class GameBackground;
class GameCamera;
class ItemPop;
class GamePlayer;
class GameRope;
class GameTrap;
class RunTape;
enum class VideoAdResult;
enum class ReplayAnswer : uint8_t;

// The run controller of the game scene: sets a run up on its first frame, then every frame moves
// the camera, counts the timer and the meter, lays and recycles the shaft, applies the controls and
// ends the run when the timer is out.
class GameManager : public engine::Behaviour, public ITrapPieceOwner {
public:
    using TrapPieceEnum = vf::TrapPieceEnum;

    // One row of the difficulty table.
    struct DificultyStruct {
        float pos = 0;          // meter from which the row applies (the first row's is never read)
        int32_t lineCount = 0;  // item lines laid after each of this row's patterns
        std::vector<engine::Prefab> trapPrefab;
    };

    // The shaft's layout values are the shaft piece's, under the run's names.
    static constexpr float valMeterToPixel = 192;
    static constexpr float valPixelToMeter = 0.0052083f;
    static constexpr float valCameraDownPos = 500;
    static constexpr int valArraySize = ShaftLayout::valArraySize;
    static constexpr float valSpawnDistance = ShaftLayout::valSpawnDistance;
    static constexpr float valDestroyDistance = ShaftLayout::valDestroyDistance;
    static constexpr float valGameTime = 30;
    static constexpr float valGameTimeDamage = 15;
    static constexpr float valGameWarningTime = 5;
    static constexpr float valRopeXSpace = ShaftLayout::valRopeXSpace;
    static constexpr float valRopeYSpaceMin = ShaftLayout::valRopeYSpaceMin;
    static constexpr float valRopeYSpaceMax = ShaftLayout::valRopeYSpaceMax;
    static constexpr float valRopeHeightMin = ShaftLayout::valRopeHeightMin;
    static constexpr float valRopeHeightMax = ShaftLayout::valRopeHeightMax;
    static constexpr int valRopeCount = ShaftLayout::valRopeCount;
    static constexpr float valRopeFistSpawnY = ShaftLayout::valRopeFistSpawnY;
    static constexpr float valRopeFirstSpawnHeight = ShaftLayout::valRopeFirstSpawnHeight;
    static constexpr float valObjectFirstSpawnY = ShaftLayout::valObjectFirstSpawnY;
    static constexpr float valItemYSpace = ShaftLayout::valItemYSpace;
    static constexpr float valItemXSpace = ShaftLayout::valItemXSpace;
    static constexpr int valItemCount = ShaftLayout::valItemCount;
    static constexpr int valItemGoldLineMinCount = ShaftLayout::valItemGoldLineMinCount;
    static constexpr int valItemGoldLineMaxCount = ShaftLayout::valItemGoldLineMaxCount;
    static constexpr int valItemTimeLineMinCount = ShaftLayout::valItemTimeLineMinCount;
    static constexpr int valItemTimeLineMaxCount = ShaftLayout::valItemTimeLineMaxCount;
    static constexpr float valPlayerMoveSpeed = 3;
    static constexpr float valPlayerJumpPower = 3;
    static constexpr float valPlayerDamagedJumpPower = 3;
    static constexpr float valPlayerDamagedGodTime = 0.8f;
    static constexpr float valPlayerMoveMaxXDistance = 500;
    static constexpr float valPlayerMoveMaxYDistance = 800;
    static constexpr float valPlayerRopeMaxDistance = 100;
    static constexpr float valPlayerGravityScale = 1;
    static constexpr float valPlayerMinVelocityY = -20;
    static constexpr float valPlayerMeterMul = 2;
    static constexpr float valRetryTime = 15;
    static constexpr float valMinRetryMeter = 150;

    static GameManager* instance() { return s_instance.Get(); }
    GamePlayer* player() const { return m_Player; }

    // Scene settings (made by the game scene's builder, never written by code); the shaft's roots
    // and templates are m_Shaft.m_Settings.
    GameCamera* m_Camera = nullptr;
    ItemPop* m_ItemPop = nullptr;  // the sparkle where an item is taken
    engine::GameObject* m_PlayerRoot = nullptr;
    std::vector<DificultyStruct> m_Dificulty;
    RunTape* m_Tape = nullptr;  // records the run or plays a replay in its place; none: neither
    // The run's own random source, seeded at its start, so that nothing outside the run (masked
    // values re-masking, the menu) draws from it and a replay lays the same shaft.
    engine::Random m_Random;

    // Run state.
    engine::Prefab m_PlayerPrefab;
    GameBackground* m_Background = nullptr;
    GamePlayer* m_Player = nullptr;
    // The rope, item and piece pools, the rope columns and the object line counters.
    ShaftLayout m_Shaft;
    std::vector<TrapPatternPools> m_Trap;  // one list of pools per difficulty row
    float m_Timer = valGameTime;
    float m_Meter = 0;
    int32_t m_Gold = 0;
    bool m_IsStarted = false;
    bool m_IsStopped = false;
    bool m_IsControlEnable = true;
    bool isRetryed = false;
    // The results are open: the run has ended and nothing brings it back.
    bool isEnded() const { return m_IsEnded; }
    // Time items collected in this run (for the headless report).
    int32_t timeItemsTaken() const { return timeItemsTaken_; }
    // A replay plays in this run: live input has no say, and nothing of it is kept.
    bool isReplay() const { return m_IsReplay; }
    // A press the run's dialogs or the HUD answered, for the run's replay.
    void NoteAnswer(ReplayAnswer answer);
    // A replay's recorded press, given where the live one would have come.
    void ApplyAnswer(ReplayAnswer answer);

    // Placement
    GameRope* SpawnRope(int ropeIndex, float posY, float height);
    GameItemGold* SpawnItemGold(int itemIndex, float posY);
    GameItemTime* SpawnItemTime(int itemIndex, float posY);
    GameTrap* SpawnTrap(int trapIndex, int difficulty, float posY, int difficultyLv);
    void FillTrapPools();
    engine::GameObject* SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) override;
    void DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) override;
    bool PlaysTrapSounds() const override { return true; }
    void LoadSkin(const std::string& playerSkinPath);
    void SpawnSkin();
    engine::GameObject* SpawnObject(engine::GameObject* parent, const engine::Prefab& prefab);

    // The placement rules the frame loop runs.
    int DifficultyLevel() const;
    void RopeColumnStep(int column, float spawnLimit);
    void ObjectLineStep(int difficultyLevel);

    // Reports from the shaft
    void GetItemGold(int goldCount);
    void GetItemTime(float addTime);
    void Trapped();

    // Pause and the end of a run
    void PauseGame();
    void ResumeGame();
    void OpenRetirePopup();
    void RetirePopupYesButtonClickAndClose();
    void RetirePopupNoButtonClickAndClose();
    void OpenRetryPopup();
    void RetryButtonClick();
    void RetryPopupTimeover();
    void OnRetryAdEnd(VideoAdResult result);
    void RetryPopupRetry();
    void OpenScorePopup();
    void ScorePopupRetryButtonClick();
    void ScorePopupBackButtonClick();
    // The game went to the background: a run that is going on, or counting 3-2-1 to go on, is
    // paused behind the retire dialog.
    void OnFocusLost();

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    void FollowCamera();
    void Recycle(float limit);
    void ApplyControls();
    void Grab();
    void EndRunTape();
    float CameraY() const;
    bool AnyPopupOpen() const;

    bool m_IsEnded = false;
    bool m_IsReplay = false;
    int32_t timeItemsTaken_ = 0;

    static inline engine::Ref<GameManager> s_instance;
    engine::Connection m_LiveOwner;  // the live trap-piece owner from creation until destruction
};

}  // namespace vf
