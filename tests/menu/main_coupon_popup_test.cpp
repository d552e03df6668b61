/*
 * Drives the coupon dialog from the button press to the gold, the refusal or the failure message.
 * Some tests send real HTTPS requests to a coupon service run on this machine, others use a bare
 * local port for lost replies, and the rest answer by hand through a fake client. OpenCoupon comes
 * first in each body that uses the dialog, after the service or port it talks to is ready. Replies
 * from the real client come from another thread, so those tests step frames while real time
 * passes; the fake ones need frames alone.
 */
#include "menu/main_coupon_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "menu/main_base_ui.h"
#include "menu/main_message_popup.h"
#include "menu/main_setting_popup.h"
#include "menu/main_shop_gold_popup.h"
#include "menu/setting_fixture.h"
#include "platform/game_services_fake.h"
#include "platform/http_client_curl.h"
#include "support/coupon_service_fixture.h"
#include "support/local_port.h"

namespace vf::test {
namespace {

using coupons::CouponItem;

// Written out here so that the Korean text is held to these exact words and not merely to whatever
// the translation table contains.
constexpr const char* kFailKo = "통신에 실패하였습니다.";

class MainCouponPopupTest : public SettingFixture {
protected:
    // The menu is given plain pointers to these two, so they have to outlive its use of them. The
    // client stays null in tests that run on the fake one.
    platform::FakeGameServices services;
    std::unique_ptr<platform::CurlHttpClient> curl;

    MainCouponPopup& Coupon() const { return *MainCouponPopup::instance(); }
    DataManager& Data() const { return *DataManager::instance(); }
    static bool Visible(const Popup* popup) { return popup->gameObject().activeSelf(); }

    // The menu with the coupon dialog open, at `baseUrl` over a real client (or the fake one).
    void OpenCoupon(const std::string& baseUrl, platform::CurlHttpSettings http, bool useCurl = true) {
        services.SetSignedIn(true);
        if (useCurl) curl = std::make_unique<platform::CurlHttpClient>(std::move(http));
        BuildSettingsMenu(&services, useCurl ? static_cast<platform::IHttpClient*>(curl.get()) : &fakeHttp);
        // The address and key are put straight into the dialog once the menu exists, so the tests
        // do not depend on a settings file.
        Coupon().m_BaseUrl = baseUrl;
        Coupon().valAPIKey = LocalCouponService::kApiKey;
        // The coupon dialog is reached through the settings dialog, as a player would. Each one
        // has to be fully open before the next button is tapped.
        ASSERT_TRUE(TapAndStep("SettingButton"));
        ASSERT_TRUE(WaitOpen(MainSettingPopup::instance()));
        ASSERT_TRUE(TapAndStep("CouponButton"));
        ASSERT_TRUE(WaitOpen(&Coupon()));
    }
    void Type(const std::string& code) {
        // The tap gives the field the focus, so the text that follows goes into it. The text is
        // passed on as it is, without any trimming.
        ASSERT_TRUE(TapAndStep("CouponInput"));
        engine.ui().textInput().OnTextInput(code);
        Step();
    }
    // Redeem, then the frames until the progress dialog has gone (a bound far above any real reply).
    void Redeem() {
        ASSERT_TRUE(TapAndStep("CouponYesButton"));
        ASSERT_TRUE(StepUntilReal([] { return !Visible(MainCloudDoingPopup::instance()); }));
    }
    // Steps frames while real time passes, for replies that come from another thread.
    template <class Done>
    bool StepUntilReal(Done done) {
        // At most 2000 rounds with a sleep of 2 ms or more, so at least 4 s before giving up. The
        // condition is asked once more at the end, because the last frame may have met it.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Gives an empty text while the message dialog is hidden, so a comparison with "" checks that
    // no message is shown.
    std::string Message() const {
        MainMessagePopup* m = MainMessagePopup::instance();
        return Visible(m) ? m->m_Text->text() : std::string();
    }
};

class CouponServiceDialogTest : public MainCouponPopupTest {
protected:
    LocalCouponService service;

    // A failure here keeps the test body from running, so no test goes on against a service that
    // did not start.
    void SetUp() override { ASSERT_TRUE(service.ok()) << service.error(); }
    // Adds the service's own certificate to those the client accepts. Without it the connection is
    // refused, as the test with the default settings shows.
    platform::CurlHttpSettings Trusting() const {
        platform::CurlHttpSettings s;
        s.extraCaFile = service.certFile;
        return s;
    }
};

struct GrantCase {
    const char* name;
    std::vector<CouponItem> items;
    int gold;  // granted and announced; 0: nothing shown
    friend void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }
};

class CouponGrantTest : public CouponServiceDialogTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(CouponGrantTest, GoldItemsAreSummedAddedAndAnnounced) {
    ASSERT_TRUE(service.Add("SPRING", GetParam().items));
    OpenCoupon(service.BaseUrl(), Trusting());
    Data().settingLanaguage(platform::language::English);
    // Starting from 7 shows that the coupon's gold is added and does not replace what was there.
    // Two items of 100 and 50 must give 157, and the announcement names 150.
    Data().AddGold(7);
    Type("SPRING");
    Redeem();
    // The result dialog is looked for one frame after the progress dialog has gone.
    Step();
    EXPECT_EQ(Data().GetGold(), 7 + GetParam().gold);
    MainShopGoldPopup* gold = MainShopGoldPopup::instance();
    // A coupon without gold is still a success: nothing is announced, and no failure message
    // appears either.
    EXPECT_EQ(Visible(gold), GetParam().gold > 0);
    if (GetParam().gold > 0) {
        EXPECT_EQ(gold->m_Text->text(), "You got " + std::to_string(GetParam().gold) + " gold!");
        EXPECT_EQ(Shows(MainBaseUI::instance()->m_GoldText), 7 + GetParam().gold);
    }
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(Visible(&Coupon())) << "the coupon dialog stays open";
    EXPECT_EQ(Coupon().m_InputField->text(), "SPRING");
}

INSTANTIATE_TEST_SUITE_P(
    Items, CouponGrantTest,
    ::testing::Values(GrantCase{"TwoGoldItems", {{"GOLD", 100}, {"GOLD", 50}}, 150},
                      GrantCase{"OnlyAnotherItem", {{"GEM", 3}}, 0},
                      GrantCase{"GoldBesideAnotherItem", {{"GEM", 2}, {"GOLD", 70}}, 70}),
    [](const ::testing::TestParamInfo<GrantCase>& c) { return std::string(c.param.name); });

TEST_F(CouponServiceDialogTest, RefusalShowsTheServicesMessageUnchanged) {
    OpenCoupon(service.BaseUrl(), Trusting());
    Type("NOPE");
    Redeem();
    Step();
    // The text is the service's own and is not looked up in the translation table.
    EXPECT_EQ(Message(), "This coupon code does not exist.");
    EXPECT_FALSE(Visible(MainShopGoldPopup::instance()));
}

TEST_F(CouponServiceDialogTest, CodeWithAmpersandSpacesAndHangulReachesTheServiceAsTyped) {
    // An ampersand, an equals sign and a space all have a meaning in a query. Sent unescaped, this
    // code would be cut off after the "A", and the service would not find it.
    const std::string code = "A&B 쿠폰 =1";
    ASSERT_TRUE(service.Add(code, {{"GOLD", 30}}));
    OpenCoupon(service.BaseUrl(), Trusting());
    Type(code);
    Redeem();
    EXPECT_EQ(Data().GetGold(), 30);
    EXPECT_EQ(Message(), "");
}

TEST_F(CouponServiceDialogTest, SamePlayerRedeemingTwiceIsRefusedTheSecondTime) {
    ASSERT_TRUE(service.Add("ONCE", {{"GOLD", 40}}));
    OpenCoupon(service.BaseUrl(), Trusting());
    Type("ONCE");
    Redeem();
    ASSERT_EQ(Data().GetGold(), 40);
    // The gold dialog lies on top of the coupon dialog, so it must be closed before the redeem
    // button can be tapped again. The field still holds the code, which is why it is not typed a
    // second time.
    ASSERT_TRUE(WaitOpen(MainShopGoldPopup::instance()));
    ASSERT_TRUE(TapAndStep("GoldOkButton"));
    ASSERT_TRUE(WaitClosed(MainShopGoldPopup::instance()));
    Redeem();
    Step();
    EXPECT_EQ(Data().GetGold(), 40);
    EXPECT_EQ(Message(), "You have already used this coupon.");
}

TEST_F(CouponServiceDialogTest, UntrustedCertificateIsAFailureNotAGrant) {
    // The code exists and is worth 100, so the gold staying at 0 comes from the refused connection
    // and not from an unknown coupon.
    ASSERT_TRUE(service.Add("SPRING", {{"GOLD", 100}}));
    OpenCoupon(service.BaseUrl(), {});  // the system's certificates only
    Data().settingLanaguage(platform::language::Korean);
    Type("SPRING");
    Redeem();
    Step();
    EXPECT_EQ(Data().GetGold(), 0);
    EXPECT_EQ(Message(), kFailKo);
}

// Without a reply there is the failure message, in the player's language (Korean as it always was).
struct FailureCase {
    const char* name;
    bool listening;  // the port accepts and never answers; otherwise it is closed
    int language;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class CouponFailureTest : public MainCouponPopupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CouponFailureTest, NoReplyShowsTheFailureMessageAndGrantsNothing) {
    LocalPort port;
    // The two kinds of silence end differently: a closed port fails when connecting, while a
    // listening one lets the client connect and keeps it waiting until its timeout.
    if (GetParam().listening)
        port.Listen();
    else
        port.Close();
    platform::CurlHttpSettings s;
    s.totalTimeoutMs = 300;  // the real client waits 15 s
    OpenCoupon(port.Url(), s);
    Data().settingLanaguage(GetParam().language);
    Type("SPRING");
    Redeem();
    Step();
    EXPECT_EQ(Data().GetGold(), 0);
    EXPECT_EQ(Message(), Data().GetCurrentTranslation("MainCouponPopup_FailText"));
    // The table is compared with itself above, so for Korean the fixed text is checked as well.
    if (GetParam().language == platform::language::Korean) {
        EXPECT_EQ(Message(), kFailKo);
    }
    // Being hidden is not enough. The progress dialog must also have left the popup stack.
    EXPECT_FALSE(OnStack(MainCloudDoingPopup::instance()));
}

INSTANTIATE_TEST_SUITE_P(
    Transport, CouponFailureTest,
    ::testing::Values(FailureCase{"ClosedPortInKorean", false, platform::language::Korean},
                      FailureCase{"ClosedPortInJapanese", false, platform::language::Japanese},
                      FailureCase{"ServerNeverAnswersInEnglish", true, platform::language::English},
                      FailureCase{"ServerNeverAnswersInKorean", true, platform::language::Korean}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

TEST_F(MainCouponPopupTest, ClosingTheDialogDuringARequestDropsTheReplyAndFreesTheTransfer) {
    LocalPort silent;
    silent.Listen();
    // The default timeout is kept, far longer than the short one of the failure tests, so that the
    // end of the transfer can be put down to the closing of the dialog.
    OpenCoupon(silent.Url(), {});
    Type("SPRING");
    ASSERT_TRUE(TapAndStep("CouponYesButton"));
    // Waits until the request is really under way. Closing earlier would test a dialog with
    // nothing to cancel.
    ASSERT_TRUE(StepUntilReal([&] { return curl->activeTransfers() == 1; }));
    PressEscape();  // hides the progress dialog
    EXPECT_FALSE(Visible(MainCloudDoingPopup::instance()));
    PressEscape();  // closes the coupon dialog, which ends its request
    ASSERT_TRUE(WaitClosed(&Coupon()));
    EXPECT_TRUE(StepUntilReal([&] { return curl->activeTransfers() == 0; }));
    // Some more frames give a reply that was not dropped the chance to show a message or add gold.
    StepFrames(10);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(Data().GetGold(), 0);
}

TEST_F(MainCouponPopupTest, RequestCarriesKeyCodeAndPlayerInThatOrder) {
    device.SetUniqueIdentifier("device-42");
    OpenCoupon("https://coupons.test", {}, /*useCurl=*/false);
    Type("  my code ");
    ASSERT_TRUE(TapAndStep("CouponYesButton"));
    // The sizes are checked fatally here and below, since the lines after them index into the
    // lists.
    ASSERT_EQ(fakeHttp.calls().size(), 1u);
    const platform::FakeHttpClient::Call& call = *fakeHttp.calls()[0];
    EXPECT_EQ(call.url, "https://coupons.test/api/UseCoupon.php");
    ASSERT_EQ(call.query.size(), 3u);
    EXPECT_EQ(call.query[0].name, "key");
    EXPECT_EQ(call.query[0].value, LocalCouponService::kApiKey);
    EXPECT_EQ(call.query[1].name, "coupon");
    EXPECT_EQ(call.query[1].value, "  my code ") << "as typed: not trimmed";
    EXPECT_EQ(call.query[2].name, "id");
    // The player is named by the device's unique identifier, set above before the menu was built.
    EXPECT_EQ(call.query[2].value, "device-42");
}

TEST_F(MainCouponPopupTest, EachPressIsItsOwnRequestWithItsOwnOutcome) {
    OpenCoupon("https://coupons.test", {}, /*useCurl=*/false);
    Data().settingLanaguage(platform::language::English);
    ASSERT_TRUE(TapAndStep("CouponYesButton"));  // an empty code is sent too
    ASSERT_TRUE(Tap("CouponYesButton"));         // covered by the progress dialog: not pressed
    Step();
    ASSERT_EQ(fakeHttp.calls().size(), 1u);
    PressEscape();  // hides the progress dialog; the coupon dialog is on top again
    ASSERT_TRUE(TapAndStep("CouponYesButton"));
    ASSERT_EQ(fakeHttp.calls().size(), 2u);
    // The second request is answered before the first. Each reply must be matched to its own
    // request, so this refusal shows its message and leaves the older request waiting.
    fakeHttp.AnswerBody(1, R"({"result":0,"error_msg":"second"})");
    Step();
    Step();
    EXPECT_EQ(Message(), "second");
    EXPECT_FALSE(Visible(MainCloudDoingPopup::instance()));
    // The first request is still valid although its progress dialog was hidden and a later one has
    // finished. Its 5 gold must arrive all the same.
    fakeHttp.AnswerBody(0, R"({"result":1,"items":[{"item_code":"GOLD","item_count":"5"}]})");
    Step();
    Step();
    EXPECT_EQ(Data().GetGold(), 5);
    EXPECT_TRUE(Visible(MainShopGoldPopup::instance()));
}

// Replies that are not of the service's form: nothing is granted, the progress dialog goes and
// the failure message shows; the form's allowances (a numeric text for "result") still work.
struct ReplyCase {
    const char* name;
    std::string body;
    int gold;  // -1: the failure message
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class CouponReplyTest : public MainCouponPopupTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CouponReplyTest, ReplyOutsideTheFormGrantsNothing) {
    OpenCoupon("https://coupons.test", {}, /*useCurl=*/false);
    Data().settingLanaguage(platform::language::English);
    // The field is left empty, as the fake client answers with the case's body whatever the code
    // was.
    ASSERT_TRUE(TapAndStep("CouponYesButton"));
    fakeHttp.AnswerBody(0, GetParam().body);
    StepFrames(2);
    EXPECT_FALSE(Visible(MainCloudDoingPopup::instance()));
    // -1 stands for the failure message. A 0 is different: the reply is accepted but holds no
    // gold, so no message is expected.
    if (GetParam().gold < 0) {
        EXPECT_EQ(Data().GetGold(), 0);
        EXPECT_EQ(Message(), Data().GetCurrentTranslation("MainCouponPopup_FailText"));
        EXPECT_FALSE(Visible(MainShopGoldPopup::instance()));
    } else {
        EXPECT_EQ(Data().GetGold(), GetParam().gold);
        EXPECT_EQ(Message(), "");
    }
}

// A count must be text made of digits, so "1e3", "-5" and the bare number 100 all fail. The result
// may be 1, 1.0 or "1", but not 1.5. In the overflow case 2147483647 + 1 no longer fits a signed
// 32-bit number, and the whole reply is refused instead of granting the first item. Item codes are
// compared with regard to case.
INSTANTIATE_TEST_SUITE_P(
    Replies, CouponReplyTest,
    ::testing::Values(
        ReplyCase{"NotJson", "<html>Service Unavailable</html>", -1}, ReplyCase{"EmptyBody", "", -1},
        ReplyCase{"JsonArray", R"([{"result":1}])", -1}, ReplyCase{"NoResult", R"({"items":[]})", -1},
        ReplyCase{"ResultNotANumber", R"({"result":"yes","error_msg":"x"})", -1},
        ReplyCase{"GrantWithoutItems", R"({"result":1})", -1},
        ReplyCase{"CountNotDigits", R"({"result":1,"items":[{"item_code":"GOLD","item_count":"1e3"}]})", -1},
        ReplyCase{"CountNegative", R"({"result":1,"items":[{"item_code":"GOLD","item_count":"-5"}]})", -1},
        ReplyCase{"CountAsNumber", R"({"result":1,"items":[{"item_code":"GOLD","item_count":100}]})", -1},
        ReplyCase{"GoldOverflows",
                  R"({"result":1,"items":[{"item_code":"GOLD","item_count":"2147483647"},)"
                  R"({"item_code":"GOLD","item_count":"1"}]})",
                  -1},
        ReplyCase{"RefusalWithoutMessage", R"({"result":0})", -1},
        ReplyCase{"ResultBeyondEveryWholeNumber", R"({"result":3.3e55,"error_msg":"x"})", -1},
        ReplyCase{"ResultWithAFraction", R"({"result":1.5,"items":[{"item_code":"GOLD","item_count":"5"}]})",
                  -1},
        ReplyCase{"ResultAsAWholeFloat", R"({"result":1.0,"items":[{"item_code":"GOLD","item_count":"5"}]})",
                  5},
        ReplyCase{"ResultAsNumericText", R"({"result":"1","items":[{"item_code":"GOLD","item_count":"25"}]})",
                  25},
        ReplyCase{"LowerCaseGoldIsAnotherItem",
                  R"({"result":1,"items":[{"item_code":"gold","item_count":"9"}]})", 0}),
    [](const ::testing::TestParamInfo<ReplyCase>& c) { return std::string(c.param.name); });

TEST_F(MainCouponPopupTest, TransportErrorReplyIsTheFailureMessage) {
    OpenCoupon("https://coupons.test", {}, /*useCurl=*/false);
    ASSERT_TRUE(TapAndStep("CouponYesButton"));
    // The client's own error text is not shown to the player. The dialog replaces it with the same
    // translated message as for a malformed reply.
    fakeHttp.AnswerError(0, "the reply is larger than 65536 bytes");
    StepFrames(2);
    EXPECT_EQ(Message(), Data().GetCurrentTranslation("MainCouponPopup_FailText"));
    EXPECT_EQ(Data().GetGold(), 0);
}

}  // namespace
}  // namespace vf::test
