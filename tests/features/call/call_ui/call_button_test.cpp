/*
 * Drives a direct chat's call button inside a phone harness whose backend and line are under the
 * test's control. The table test overrides the PBX and peer providers, sets the presence reply,
 * the call and the line state, and then places the button and reads what it shows. Setup comes
 * before placing, so the button's first lookup already finds its reply. The press test follows one
 * click to the form that reaches the originate endpoint, and the size test checks the hints that a
 * layout would use.
 */
#include "phone_ui_harness.h"

#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/direct_chat_peer_providers.h"
#include "features/call/presentation/offered/call_button.h"
#include "features/call/presentation/voice_call_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The account and connected flags move together while the line state stays "available", so the row
// without an account also shows that an available line state alone does not enable the button.
QJsonObject presenceReply(const QString& userId, bool hasAccount) {
    return QJsonObject{{"data", QJsonArray{QJsonObject{{"user_id", userId},
                                                       {"has_account", hasAccount},
                                                       {"connected", hasAccount},
                                                       {"line_state", "available"}}}}};
}

} // namespace

// What each button of a direct chat shows and allows, by the line, the call, the peer and its
// presence.
TEST(CallButton, FollowsTheLineThePeerAndItsPresence) {
    // A failed lookup is a 500 answer, which leaves the presence unknown. It is kept apart from a
    // successful answer that says the peer has no account: the first leaves the button enabled,
    // the second disables it.
    enum class Presence { account, noAccount, failed };
    struct Case {
        const char* what;
        bool pbx;
        SipRegistrationStatus line;
        bool inCall;
        // Empty stands for a chat whose peer id is not loaded yet; the button is then shown but
        // disabled.
        std::optional<QString> peer;
        Presence presence;
        bool offered;
        // This and the tooltip flag are compared just for rows where the button is offered.
        bool enabled;
        bool noAccountTip;
    } const cases[] = {
        {"no PBX", false, SipRegistrationStatus::registered, false, "u-2", Presence::account, false,
         false, false},
        {"registering", true, SipRegistrationStatus::registering, false, "u-2", Presence::account,
         true, false, false},
        {"failed line", true, SipRegistrationStatus::failed, false, "u-2", Presence::account, true,
         false, false},
        {"in a call", true, SipRegistrationStatus::registered, true, "u-2", Presence::account, true,
         false, false},
        {"peer not loaded", true, SipRegistrationStatus::registered, false, std::nullopt,
         Presence::account, true, false, false},
        {"no phone account", true, SipRegistrationStatus::registered, false, "u-2",
         Presence::noAccount, true, false, true},
        {"presence unknown", true, SipRegistrationStatus::registered, false, "u-2",
         Presence::failed, true, true, false},
        {"ready", true, SipRegistrationStatus::registered, false, "u-2", Presence::account, true,
         true, false},
    };
    for (const Case& c : cases) {
        // A new harness for each row and each kind of call keeps registrations, calls and replies
        // from leaking into the next combination.
        for (const bool video : {false, true}) {
            // The provider callback captures this copy by value, so it does not refer back to the
            // table row.
            const std::optional<QString> peer = c.peer;
            PhoneUiHarness h({isWazoConfiguredProvider.overrideWithValue(c.pbx),
                              directChatPeerIdProvider.overrideWith(
                                  [peer](Ref&, const QString&) { return peer; })});
            // The reply is registered before the button is placed, because placing it can already
            // start the lookup.
            if (c.presence == Presence::failed) {
                h.api.backend.onJson("GET", "/calls/presences", 500,
                                     QJsonObject{{"message", "pbx_down"}});
            } else {
                h.api.backend.onJson("GET", "/calls/presences", 200,
                                     presenceReply("u-2", c.presence == Presence::account));
            }
            if (c.inCall) {
                h.ringIn();
            }
            h.phone->emitRegistration(c.line);
            auto* button = h.place(new CallButton(h.container, {.slug = QStringLiteral("dm"),
                                                                .peerName = QStringLiteral("Aye"),
                                                                .isVideo = video}));
            // With no peer id or no PBX there is no presence to wait for, so those rows go
            // straight to the checks.
            if (c.peer && c.pbx) {
                ASSERT_TRUE(spinUntil([&] {
                    h.settle();
                    // A failed lookup gives no presence value to wait for. That row waits until a
                    // request has gone out and the provider has stopped loading; the request count
                    // keeps a state from before the request from ending the wait early. The other
                    // rows wait for the value itself.
                    return c.presence == Presence::failed
                               ? h.api.backend.requestsTo("/calls/presences").size() > 0 &&
                                     !h.container.read(peerPresencesProvider(*c.peer))
                                          .state()
                                          .isLoading()
                               : h.container.read(calleePresenceProvider(*c.peer)).has_value();
                })) << c.what;
                h.settle();
            }
            const std::string what = std::string(c.what) + (video ? " (video)" : " (voice)");
            EXPECT_EQ(button->isOffered(), c.offered) << what;
            EXPECT_EQ(button->isVisible(), c.offered) << what;
            // A button that is not offered must also ask for no room, or the header would keep a
            // gap. Its tooltip and icon are of no interest, so the row ends here.
            if (!c.offered) {
                EXPECT_EQ(button->sizeHint(), QSize(0, 0)) << what;
                continue;
            }
            EXPECT_EQ(button->isEnabled(), c.enabled) << what;
            const AppLocalizations& texts = AppLocalizations::orEnglish(button);
            // The missing account outranks the kind of call. The other disabled rows, such as a
            // failed line, keep the ordinary voice or video text.
            EXPECT_EQ(button->toolTip(), c.noAccountTip ? texts.callTexts().call_no_phone_account()
                                         : video        ? texts.callTexts().call_video_call()
                                                        : texts.callTexts().call_voice_call())
                << what;
            EXPECT_EQ(button->iconPath(),
                      video ? "assets/svgs/video_call_icon.svg" : "assets/svgs/phone_icon.svg")
                << what;
        }
    }
}

TEST(CallButton, PressingDialsThePeerWithoutWaiting) {
    PhoneUiHarness h({isWazoConfiguredProvider.overrideWithValue(true),
                      directChatPeerIdProvider.overrideWith(
                          [](Ref&, const QString&) { return std::optional<QString>("u-2"); })});
    // Held before the press, so that the request is certain to be still open when the test looks
    // at it.
    h.holdOriginate();
    h.registered();
    auto* button = h.place(new CallButton(
        h.container,
        {.slug = QStringLiteral("dm"), .peerName = QStringLiteral("Aye"), .isVideo = true}));
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    // The press returned while the originate request is still unanswered.
    ASSERT_TRUE(spinUntil([&] { return !h.pendingOriginate.isNull(); }));
    const QList<FakeHttpRequest> sent = h.api.backend.requestsTo("/calls/originate", "POST");
    // One click must lead to one request; a second would place the call twice.
    ASSERT_EQ(sent.size(), 1);
    // Keyed by part name, so the checks do not depend on the order of the parts in the body.
    QMap<QString, QByteArray> form;
    for (const FakeHttpPart& part : sent.first().multipartParts()) {
        form.insert(part.name, part.body);
    }
    EXPECT_EQ(form.value("callee_user_id"), "u-2");
    EXPECT_EQ(form.value("is_video"), "1");
    // The held request gets its answer before the harness goes out of scope.
    h.answerOriginate(QJsonObject{{"call_id", "srv-1"}});
}

// The PBX is configured here because a button that is not offered reports 0 by 0 whatever its
// settings. A 26 pixel icon with no padding is smaller than the 30 by 30 minimum, so the minimum
// decides the hint; without these settings it is 40 by 40.
TEST(CallButton, NarrowSizesFromTheHeaderAreKept) {
    PhoneUiHarness h({isWazoConfiguredProvider.overrideWithValue(true)});
    auto* narrow = h.place(new CallButton(h.container, {.slug = QStringLiteral("dm"),
                                                        .iconSize = 26,
                                                        .padding = 0,
                                                        .minimumSize = QSize(30, 30)}));
    EXPECT_EQ(narrow->sizeHint(), QSize(30, 30));
    auto* wide = h.place(new CallButton(h.container, {.slug = QStringLiteral("dm")}));
    EXPECT_EQ(wide->sizeHint(), QSize(40, 40));
}
