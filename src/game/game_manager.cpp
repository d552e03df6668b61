/*
 * Runs one descent of the shaft, from the first frame to the popup that ends it. Start calls
 * SetUp, which seeds the run, spawns the skin and fills the pools that the later frames draw on. A
 * running frame of Update counts the timer, moves the camera, recycles and lays out the shaft,
 * applies the controls and then limits the player. Reports such as GetItemTime and Trapped change
 * m_Timer, and Update ends the run when it finds the timer at zero or less.
 */
#include "game/game_manager.h"

#include "data/data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/sprite_renderer.h"
#include "game/game_background.h"
#include "game/game_camera.h"
#include "game/game_player.h"
#include "game/game_rope.h"
#include "game/game_trap.h"
#include "game/run_tape.h"
#include "game_ui/game_base_ui.h"

namespace vf {

using Kind = GameBaseUI::JumpGrabKind;

void GameManager::OnCreate() {
    s_instance = this;
    m_LiveOwner = RegisterTrapPieceOwner(*this, TrapPieceOwnerRank::Run);
    // The children inherit this scale, so local distances under this object and world distances
    // differ by this factor.
    gameObject().SetLocalScale({valPixelToMeter, valPixelToMeter, valPixelToMeter});
}

void GameManager::Start() {
    SetUp();
}

void GameManager::OnDestroy() {
    if (m_Tape) m_Tape->LeaveRun();
}

void GameManager::NoteAnswer(ReplayAnswer answer) {
    if (m_Tape) m_Tape->Answer(answer);
}

// --- set-up on the first frame ------------------------------------------------------------------

void GameManager::SetUp() {
    // First: a replay puts the clock and the random source where its run had them.
    DataManager* data = DataManager::instance();
    const RunTape::RunSetUp live{data ? data->m_SelectedCharacterSkinIndex : 0, engine().random().Bits()};
    const RunTape::RunSetUp run = m_Tape ? m_Tape->BeginRun(engine(), live) : live;
    m_IsReplay = m_Tape && m_Tape->playing();
    // Seeded before Begin, which hands this source to the shaft; drawing from it earlier would
    // give a layout that the seed does not repeat.
    m_Random.Seed(run.seed);
    if (data) LoadSkin(data->GetCharacterSkinData(run.character).path);
    SpawnSkin();

    m_Trap.clear();
    // One pool row per difficulty row and one pool per prefab in it, so the same indices serve
    // both tables. FillTrapPools needs this shape.
    m_Trap.resize(m_Dificulty.size());
    for (size_t row = 0; row < m_Dificulty.size(); ++row)
        m_Trap[row].resize(m_Dificulty[row].trapPrefab.size());

    m_Shaft.Begin(engine(), &m_Random);
    FillTrapPools();

    if (m_Player) {
        m_Player->Init(valPlayerGravityScale, valPlayerMoveMaxXDistance, valPlayerMoveMaxYDistance,
                       valPlayerMinVelocityY);
        // The run begins hanging on the first rope, at x 0 if there is none.
        m_Player->SetOnRope(true);
        const float ropeX = m_Shaft.m_Rope[0] ? m_Shaft.m_Rope[0]->gameObject().localPosition().x : 0;
        m_Player->gameObject().SetLocalPosition({ropeX, 0, 0});
    }
    m_Timer = valGameTime;
    m_IsControlEnable = true;

    if (data && data->m_SettingTutorial && !isReplay()) {
        if (GameBaseUI* ui = GameBaseUI::instance()) ui->OpenTutorial();
        // Turned off so that the tutorial opens for one run only; a replay leaves the setting
        // alone.
        data->settingTutorial(false);
    }
    engine().SetTimeScale(1);
    m_IsStopped = false;
}

void GameManager::FillTrapPools() {
    // Every pattern and piece the run can have in play is made now, so that no frame of the run
    // makes one. All are placed at once (which fills the piece pools too) and put away.
    std::vector<GameTrap*> placed;
    for (size_t row = 0; row < m_Dificulty.size(); ++row)
        m_Shaft.FillTrapPools(m_Trap[row], m_Dificulty[row].trapPrefab, m_Dificulty[row].lineCount, placed);
    // Put away only after the last one is placed, so that all are in play at the same time and
    // none is reused for the next.
    for (GameTrap* trap : placed) trap->Destroy();
}

void GameManager::LoadSkin(const std::string& playerSkinPath) {
    // Nothing is put between the two: "skins/a/" gives "skins/a/Player", so the path must bring
    // its own separator.
    m_PlayerPrefab = engine().templates().Load(playerSkinPath + "Player");
}

void GameManager::SpawnSkin() {
    const ShaftSettings& shaft = m_Shaft.m_Settings;
    engine::GameObject* background = SpawnObject(shaft.m_BackgroundRoot, shaft.m_BackgroundPreafab);
    m_Background = background ? background->GetComponent<GameBackground>() : nullptr;
    engine::GameObject* player = SpawnObject(m_PlayerRoot, m_PlayerPrefab);
    m_Player = player ? player->GetComponent<GamePlayer>() : nullptr;
    // Each character's frames are an atlas of their own, loaded only for the run that shows them.
    if (m_Player && !m_Player->m_MainSprite.empty() && m_Player->m_MainSprite[0])
        engine().KeepAtlasOf(m_Player->m_MainSprite[0]->spriteName());
}

engine::GameObject* GameManager::SpawnObject(engine::GameObject* parent, const engine::Prefab& prefab) {
    return SpawnUnder(engine(), parent, prefab);
}

// --- placement ----------------------------------------------------------------------------------

GameRope* GameManager::SpawnRope(int ropeIndex, float posY, float height) {
    return m_Shaft.SpawnRope(ropeIndex, posY, height);
}
GameItemGold* GameManager::SpawnItemGold(int itemIndex, float posY) {
    return m_Shaft.SpawnItemGold(itemIndex, posY);
}
GameItemTime* GameManager::SpawnItemTime(int itemIndex, float posY) {
    return m_Shaft.SpawnItemTime(itemIndex, posY);
}

engine::GameObject* GameManager::SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) {
    return m_Shaft.SpawnTrapPiece(parent, type);
}

void GameManager::DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) {
    m_Shaft.DestroyTrapPiece(piece);
}

GameTrap* GameManager::SpawnTrap(int trapIndex, int difficulty, float posY, int /*difficultyLv*/) {
    if (difficulty < 0 || static_cast<size_t>(difficulty) >= m_Trap.size()) return nullptr;
    const auto row = static_cast<size_t>(difficulty);
    return m_Shaft.SpawnTrap(m_Trap[row], m_Dificulty[row].trapPrefab, trapIndex, posY);
}

// Counts the rows after the first whose pos is reached: with pos 0, 100 and 300 and m_Meter at 150
// the level is 1. Row 0 is the floor and its pos is not read.
int GameManager::DifficultyLevel() const {
    int level = 0;
    for (size_t row = 1; row < m_Dificulty.size(); ++row) {
        if (m_Dificulty[row].pos <= m_Meter) ++level;
    }
    return level;
}

void GameManager::RopeColumnStep(int column, float spawnLimit) {
    m_Shaft.RopeColumnStep(column, spawnLimit);
}

void GameManager::ObjectLineStep(int difficultyLevel) {
    if (m_Shaft.m_SpawnTrapLineCount >= 1) {
        m_Shaft.ItemLineStep();
        return;
    }
    if (m_Dificulty.empty()) return;
    const int last = static_cast<int>(m_Dificulty.size()) - 1;
    const auto row = static_cast<size_t>(difficultyLevel < last ? difficultyLevel : last);
    m_Shaft.TrapLineStep(m_Trap[row], m_Dificulty[row].trapPrefab, m_Dificulty[row].lineCount);
}

// --- the frame loop -------------------------------------------------------------------------------

float GameManager::CameraY() const {
    return m_Camera ? m_Camera->gameObject().localPosition().y : 0;
}

void GameManager::Update() {
    const bool pause = input().GetKeyDown(engine::Key::Escape) || input().GetKeyDown(engine::Key::Pause);
    // Comes before the stop test, so the tape also gets the frames of a pause, until the run is
    // ended.
    if (m_Tape && !m_IsEnded) m_Tape->Frame(pause);
    if (m_IsStopped) return;
    // Taken before the camera moves, so a row reached in this frame takes effect in the next.
    const int level = DifficultyLevel();
    GameBaseUI* ui = GameBaseUI::instance();

    if (m_IsStarted) {
        m_Timer -= time().deltaTime;
        if (ui) ui->SetTimer(m_Timer / valGameTime, m_Timer > 0 && m_Timer <= valGameWarningTime);
    }
    // Also before the first press: a hit that empties the timer ends the run even though the
    // timer has not started to count.
    if (m_Timer <= 0) {
        OpenRetryPopup();
        return;
    }

    FollowCamera();
    const float cameraY = CameraY();
    if (m_Background) {
        m_Background->ScrollBackground(cameraY);
        m_Background->SetDifficulty(level);
    }
    Recycle(cameraY + valDestroyDistance);
    const float spawnLimit = cameraY - valSpawnDistance;
    m_Shaft.RopeColumnsStep(spawnLimit);
    if (m_Shaft.ObjectLineDue(spawnLimit)) ObjectLineStep(level);

    if (m_IsControlEnable) ApplyControls();
    if (m_Player) {
        m_Player->JumpLimit(CameraY());
        m_Player->VelocityLimit();
        m_Player->MoveLimit();
    }
    if (pause && !AnyPopupOpen()) OpenRetirePopup();
}

void GameManager::FollowCamera() {
    if (!m_Camera || !m_Player) return;
    const engine::Vec3 p = m_Player->gameObject().localPosition();
    // MovePosition gives 0 when the target is not below the rig, so a jump upwards does not take
    // meters back.
    const float moved = m_Camera->MovePosition({p.x, p.y - valCameraDownPos, p.z});
    m_Meter += moved * valPlayerMeterMul;
    if (GameBaseUI* ui = GameBaseUI::instance()) ui->SetMeter(m_Meter);
}

void GameManager::Recycle(float limit) {
    m_Shaft.RecycleRopesAndItems(limit);
    for (TrapPatternPools& row : m_Trap) ShaftLayout::RecycleTraps(row, limit);
}

void GameManager::ApplyControls() {
    if (!m_Player) return;
    GameBaseUI* ui = GameBaseUI::instance();
    const engine::Input& in = input();
    RunControls controls;
    controls.left = in.GetKey(engine::Key::Left) || (ui && ui->isLeftButton());
    controls.right = in.GetKey(engine::Key::Right) || (ui && ui->isRightButton());
    const bool latched = ui && ui->isJumpButtonClick();
    // Space is ignored while the tutorial takes the keys; the screen button is not.
    controls.jump = latched || (in.GetKeyDown(engine::Key::Space) && !(ui && ui->TutorialTakesKeys()));
    // From here on only the tape's answer counts, so a replay can steer in place of the live
    // input.
    if (m_Tape) controls = m_Tape->Controls(controls);
    const bool left = controls.left;
    const bool right = controls.right;
    const bool onRope = m_Player->isOnRope();
    // With both held, left wins; on a rope neither moves the character.
    if (!onRope && left)
        m_Player->SetVelocityX(-valPlayerMoveSpeed);
    else if (!onRope && right)
        m_Player->SetVelocityX(valPlayerMoveSpeed);
    else
        m_Player->StopMove();

    if (!controls.jump) return;
    // The first jump press starts the timer, which Update counts down from the next frame.
    m_IsStarted = true;
    if (m_Player->isOnRope()) {
        m_Player->Jump(valPlayerJumpPower);
        if (ui) ui->SetJumpGrabKind(Kind::GrabButton);
    } else {
        Grab();
    }
}

void GameManager::Grab() {
    const engine::Vec3 p3 = m_Player->gameObject().localPosition();
    const engine::Vec2 p{p3.x, p3.y};
    for (size_t i = 0; i < m_Shaft.m_Rope.size(); ++i) {
        GameRope* rope = m_Shaft.m_Rope[i];
        // The slots are taken to be filled from the front, so the first empty one ends the search.
        if (!rope) break;
        // The first rope in reach wins, in slot order, even if a later one is nearer.
        if (!rope->gameObject().activeSelf() || !rope->GetRopeOnEnable(p, valPlayerRopeMaxDistance)) continue;
        m_Player->SetOnRope(true);
        m_Player->Grabbed();
        const engine::Vec2 at = rope->GetNearPoint(p);
        m_Player->gameObject().SetLocalPosition({at.x, at.y, 0});
        if (GameBaseUI* ui = GameBaseUI::instance()) ui->SetJumpGrabKind(Kind::JumpButton);
        return;
    }
}

// --- reports from the shaft -----------------------------------------------------------------------

void GameManager::GetItemGold(int goldCount) {
    m_Gold += goldCount;
    if (GameBaseUI* ui = GameBaseUI::instance()) ui->SetGoldCount(m_Gold);
}

void GameManager::GetItemTime(float addTime) {
    ++timeItemsTaken_;
    // Capped at a full timer: with 3 seconds missing, an item of 5 adds 3.
    m_Timer = m_Timer + addTime < valGameTime ? m_Timer + addTime : valGameTime;
    // Shown here as well, since Update does not refresh the timer before the first jump.
    if (GameBaseUI* ui = GameBaseUI::instance())
        ui->SetTimer(m_Timer / valGameTime, m_Timer > 0 && m_Timer <= valGameWarningTime);
}

void GameManager::Trapped() {
    if (!m_Player || m_Player->isGod()) return;
    GameBaseUI* ui = GameBaseUI::instance();
    if (ui) ui->DamagedWarning();
    // Strictly more: with exactly valGameTimeDamage left, the hit ends the run.
    if (m_Timer > valGameTimeDamage) {
        m_Timer -= valGameTimeDamage;
        m_Player->Damaged(valPlayerDamagedJumpPower, valPlayerDamagedGodTime);
        if (ui) ui->SetJumpGrabKind(Kind::GrabButton);
    } else {
        // Update finds the zero timer and opens the retry popup; with m_IsControlEnable off, no
        // press acts before that.
        m_Timer = 0;
        if (ui) {
            ui->SetJumpGrabKind(Kind::GrabButton);
            ui->SetTimer(0, false);
        }
        m_IsControlEnable = false;
    }
}

// --- pause and the end of a run ------------------------------------------------------------------

void GameManager::PauseGame() {
    // Both are needed: the time scale stops the clock, and m_IsStopped keeps Update from taking
    // controls and spawning.
    engine().SetTimeScale(0);
    m_IsStopped = true;
}

// Calls are not counted: one resume ends the pause, however many PauseGame calls came before.
void GameManager::ResumeGame() {
    engine().SetTimeScale(1);
    m_IsStopped = false;
}

}  // namespace vf
