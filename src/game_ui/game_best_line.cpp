#include "game_ui/game_best_line.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/data_manager.h"
#include "data/translation_table.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/ui_build.h"
#include "game/game_manager.h"

namespace vf {

constexpr const char* kBestLineLabelKey = "GameBaseUI_BestLineText";

namespace {

// The meters cut to a whole number, written in full however deep: a stored best may lie beyond any
// integer type.
std::string WholeMeters(float meter) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::trunc(meter)));
    return text;
}

}  // namespace

float GameBestLine::DepthWorldY(float meter) {
    return -meter / GameManager::valPlayerMeterMul;
}

void GameBestLine::Start() {
    const DataManager* data = DataManager::instance();
    meter_ = data ? data->GetHighScore() : 0;
    shown_ = meter_ > 0;
    if (m_Label && shown_) {
        m_Label->SetText(FormatPlaceholder(ui::Translate(kBestLineLabelKey), WholeMeters(meter_)));
        m_Label->SetLanguage(ui::CurrentTextLanguage());
        m_Label->Warm();  // the line comes on screen in the middle of the run
    }
    Place();
}

void GameBestLine::LateUpdate() {
    Place();
}

void GameBestLine::Place() {
    if (!m_Line) return;
    if (!shown_ || !m_Camera || !(m_Camera->orthographicSize() > 0)) {
        m_Line->gameObject().SetActive(false);
        return;
    }
    const float ppu = m_Camera->PixelsPerUnit(engine::kUiDesignHeight);
    const float cameraY = m_Camera->gameObject().WorldPosition().y;
    lineY_ = engine::kUiDesignHeight * 0.5f + (DepthWorldY(meter_) - cameraY) * ppu;
    m_Line->SetAnchoredPosition({0, lineY_});
    // Off screen the line stays out of the drawing.
    const float margin = m_Line->size().y;
    m_Line->gameObject().SetActive(lineY_ > -margin && lineY_ < engine::kUiDesignHeight + margin);
}

}  // namespace vf
