// The browser's side of GameApp: the page's animation frames drive the window loop, the page being
// hidden saves and pauses like the desktop's focus loss, and the page can read the run report.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "app/run_report.h"
#include "app/window_input.h"
#include "data/data_manager.h"
#include "engine/engine.h"
#include "engine/ui/ttf_text_rasteriser.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"
#include "platform/canvas_text_rasteriser.h"

namespace vf {

namespace {

// The one game of the page, for the page's callbacks and hooks (they carry no context of their own).
GameApp* g_pageApp = nullptr;

void PersistFiles() {
    // clang-format off
    EM_ASM({ if (Module.persistFiles) Module.persistFiles(); });
    // clang-format on
}

void OnAnimationFrame(void* app) {
    if (static_cast<GameApp*>(app)->PageFrame()) return;
    emscripten_cancel_main_loop();
    PersistFiles();
    // clang-format off
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded(); });
    // clang-format on
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* app) {
    // Hidden pages get no animation frames, so this cannot wait for the next one.
    if (event->hidden) {
        static_cast<GameApp*>(app)->OnFocusLost();
        PersistFiles();
    }
    return EM_FALSE;
}

}  // namespace

int GameApp::RunInPage() {
    g_pageApp = this;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibilityChange);
    // 0 frames per second: one frame per animation frame of the browser. The call does not return;
    // the page keeps the game alive.
    emscripten_set_main_loop_arg(&OnAnimationFrame, this, 0, true);
    return 0;
}

bool GameApp::PageFrame() {
    if (quitRequested() || !engine_->RunFrame(*pageInput_)) return false;  // clamps a long frame itself
    if (!options_.screenshot.empty() && engine_->time().frameCount == options_.frames) SaveScreenshot();
    return true;
}

std::unique_ptr<engine::TtfTextRasteriser> GameApp::MakeTextRasteriser() const {
    const std::string fonts = AssetsDir() + "/fonts/";
    return std::make_unique<engine::TtfTextRasteriser>(fonts + "NotoSansCJK-Regular.ttc",
                                                       fonts + "NotoSansCJK-Bold.ttc");
}

std::unique_ptr<engine::TextRasteriser> GameApp::MakeFallbackTextRasteriser() const {
    return std::make_unique<platform::CanvasTextRasteriser>();
}

}  // namespace vf

extern "C" {

// The run report of the current frame as JSON text, with the player's record, gold and free gold,
// for the page's tests; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vf_report_json() {
    static std::string text;
    if (vf::g_pageApp == nullptr) return "null";
    nlohmann::json report = vf::RunReport(vf::g_pageApp->engine());
    if (const vf::DataManager* data = vf::DataManager::instance()) {
        report["record"] = data->GetHighScore();
        report["storedGold"] = data->GetGold();
        report["freeGoldReady"] = data->isFreeGold();
    }
    text = report.dump();
    return text.c_str();
}

// Where the active UI element `name` is (design pixels, y down) as JSON, or null when none is.
EMSCRIPTEN_KEEPALIVE const char* vf_ui_element(const char* name) {
    static std::string text;
    if (vf::g_pageApp == nullptr || name == nullptr) return "null";
    const std::optional<engine::UiRect> rect =
        engine::FindActiveUiElement(vf::g_pageApp->engine().ui(), name);
    if (!rect) return "null";
    text = nlohmann::json{{"x", rect->x}, {"y", rect->y}, {"width", rect->width}, {"height", rect->height}}
               .dump();
    return text.c_str();
}

// How the game's text rendering draws `utf8` (Korean face when `korean`, else Japanese), as JSON for
// the page's tests: whether the packed fonts cover it, the size, the inked pixels and a checksum of
// the pixels. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vf_text_probe(const char* utf8, int korean) {
    static std::string text;
    auto* rasteriser =
        vf::g_pageApp != nullptr
            ? dynamic_cast<engine::TtfTextRasteriser*>(vf::g_pageApp->engine().ui().texts().rasteriser())
            : nullptr;
    if (rasteriser == nullptr || utf8 == nullptr) return "null";
    const engine::TextRasterKey key{utf8, 48, 0,
                                    korean != 0 ? engine::FontFace::Korean : engine::FontFace::Japanese};
    engine::RasterisedText pixels;
    const bool drawn = rasteriser->Rasterise(key, pixels);
    int inked = 0;
    uint32_t checksum = 2166136261U;  // FNV-1a
    for (size_t i = 0; i < pixels.rgba.size(); ++i) {
        checksum = (checksum ^ pixels.rgba[i]) * 16777619U;
        if (i % 4 == 3 && pixels.rgba[i] > 0) ++inked;
    }
    text = nlohmann::json{{"drawn", drawn},        {"fontsCover", rasteriser->Covers(key)},
                          {"width", pixels.width}, {"height", pixels.height},
                          {"inked", inked},        {"checksum", checksum}}
               .dump();
    return text.c_str();
}

}  // extern "C"
