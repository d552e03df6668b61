#pragma once

#include <memory>
#include <string>

#include "engine/ref.h"
#include "framework/popup.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine
namespace vf::platform {
class IHttpClient;
class IHttpRequest;
}  // namespace vf::platform

namespace vf {

struct CouponOutcome;

// The coupon entry: the player types a code and redeems it at the coupon service. The gold of the
// reply's "GOLD" items is added and announced; a refusal shows the service's own message; a failed
// request shows the failure message. The dialog stays open with the typed code.
class MainCouponPopup : public Popup {
public:
    static constexpr const char* valCouponPath = "/api/UseCoupon.php";

    static MainCouponPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::InputField* m_InputField = nullptr;
    engine::Text* m_PlaceholderText = nullptr;
    engine::Text* m_YesText = nullptr;
    engine::Text* m_NoText = nullptr;
    // The key that identifies this game to the coupon service (a setting, never shown or logged).
    std::string valAPIKey;
    std::string m_BaseUrl;                    // scheme and host of the service; empty: coupons are off
    platform::IHttpClient* m_Http = nullptr;  // none: every redemption fails

    void Init(engine::Camera* uiCamera) override;
    void Open() override;
    void OnYesButtonClick();
    void OnNoButtonClick();
    void UpdateTranslation();

    // One redemption of the code as typed now; ends with the dialog.
    engine::Task CouponCoroutine();

private:
    std::unique_ptr<platform::IHttpRequest> StartRequest() const;
    static void Show(const CouponOutcome& outcome);

    static inline engine::Ref<MainCouponPopup> s_instance;
};

}  // namespace vf
