#include "conversation_providers_fixture.h"
#include "recording_capture_facility.h"

#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/confidential_watermark_providers.h"
#include "features/conversation/presentation/widgets/screen_capture_host.h"

#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/confidential_header_subtitle.h"
#include "utils/screen_capture/screen_capture_guard.h"

#include "framework/async/coro.h"

#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

const QString kConfidentialityTag = QStringLiteral("ConversationConfidentialityNotifier: ");

Conversation conversationOf(const QString& slug, bool confidential) {
    Conversation conversation;
    conversation.slug = slug;
    conversation.isConfidential = confidential;
    return conversation;
}

class ConfidentialityTest : public ConversationProvidersTest {
protected:
    void SetUp() override {
        extraOverrides.push_back(screenCaptureGuardProvider.overrideWithValue(&guard));
        ConversationProvidersTest::SetUp();
    }

    ConversationConfidentialityNotifier& confidentiality() {
        return container->read(conversationConfidentialityProvider);
    }
    ActiveConversationNotifier& active() { return container->read(activeConversationProvider); }
    int activationRequests(const QString& slug) {
        return requestCount(QStringLiteral("/conversation/") + slug +
                            QStringLiteral("/confidential"));
    }
    // Holds every activation request until the test answers it.
    std::vector<FakeHttpResponder*>& holdActivations() {
        h.backend.onDeferred("POST", QStringLiteral("/conversation/{slug}/confidential"),
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 held.push_back(responder);
                             });
        return held;
    }

    std::shared_ptr<RecordingCaptureFacility> facility =
        std::make_shared<RecordingCaptureFacility>();
    ScreenCaptureGuard guard{facility};
    std::vector<FakeHttpResponder*> held;
};

TEST_F(ConfidentialityTest, ConcurrentActivationsShareOneRequestAndAKnownSlugSendsNothing) {
    holdActivations();
    TaskResult<Result<void>> first(confidentiality().activateOnServer(QStringLiteral("room")));
    TaskResult<Result<void>> second(confidentiality().activateOnServer(QStringLiteral("room")));
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    EXPECT_TRUE(confidentiality().isActivating(QStringLiteral("room")));
    EXPECT_FALSE(confidentiality().state().contains(QStringLiteral("room")));
    const FakeHttpRequest request =
        h.backend.requestsTo(QStringLiteral("/conversation/room/confidential")).first();
    EXPECT_EQ(request.jsonObject(), (QJsonObject{{"enabled", 1}}));

    held.front()->send(FakeHttpReply::json(200, QJsonObject{{"message", "ok"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return first.isDone() && second.isDone(); }));
    EXPECT_TRUE(first.get().isSuccess());
    EXPECT_TRUE(second.get().isSuccess());
    EXPECT_EQ(activationRequests(QStringLiteral("room")), 1);
    EXPECT_FALSE(confidentiality().isActivating(QStringLiteral("room")));
    EXPECT_EQ(confidentiality().state(), (QSet<QString>{QStringLiteral("room")}));
    EXPECT_EQ(h.countLog(kConfidentialityTag +
                         QStringLiteral("confidentiality activated for room — copy, forward, "
                                        "screenshot and download are now withdrawn for this "
                                        "conversation")),
              1);

    // Already confidential: answered at once, nothing sent.
    TaskResult<Result<void>> again(confidentiality().activateOnServer(QStringLiteral("room")));
    ASSERT_TRUE(again.isDone());
    EXPECT_TRUE(again.get().isSuccess());
    SocketHarness::spin([] { return false; }, 50);
    EXPECT_EQ(activationRequests(QStringLiteral("room")), 1);
}

TEST_F(ConfidentialityTest, ARefusedActivationLeavesTheSetAndCanBeTriedAgain) {
    h.backend.onJson("POST", QStringLiteral("/conversation/{slug}/confidential"), 403,
                     QJsonObject{{"message", "Only the owner may do that."}});
    TaskResult<Result<void>> first(confidentiality().activateOnServer(QStringLiteral("room")));
    TaskResult<Result<void>> joined(confidentiality().activateOnServer(QStringLiteral("room")));
    ASSERT_TRUE(SocketHarness::spin([&] { return first.isDone() && joined.isDone(); }));
    ASSERT_TRUE(first.get().isFailure());
    EXPECT_EQ(first.get().error(), joined.get().error());
    EXPECT_TRUE(confidentiality().state().isEmpty());
    EXPECT_EQ(h.logLines(kConfidentialityTag + QStringLiteral("confidentiality activation failed "
                                                              "for room — "))
                  .size(),
              1);

    h.backend.onJson("POST", QStringLiteral("/conversation/{slug}/confidential"), 200,
                     QJsonObject{{"message", "ok"}});
    TaskResult<Result<void>> retry(confidentiality().activateOnServer(QStringLiteral("room")));
    ASSERT_TRUE(SocketHarness::spin([&] { return retry.isDone(); }));
    EXPECT_TRUE(retry.get().isSuccess());
    EXPECT_EQ(activationRequests(QStringLiteral("room")), 2);
    EXPECT_TRUE(confidentiality().state().contains(QStringLiteral("room")));
}

TEST_F(ConfidentialityTest, AnActivationAnsweredAfterTheSessionEndedTouchesNothing) {
    holdActivations();
    TaskResult<Result<void>> pending(confidentiality().activateOnServer(QStringLiteral("room")));
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    container.reset();
    held.front()->send(FakeHttpReply::json(200, QJsonObject{{"message", "ok"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return pending.isDone(); }));
    EXPECT_TRUE(pending.get().isSuccess());
    EXPECT_EQ(h.countLog(kConfidentialityTag +
                         QStringLiteral("confidentiality activated for room — copy, forward, "
                                        "screenshot and download are now withdrawn for this "
                                        "conversation")),
              0);
}

TEST_F(ConfidentialityTest, TheSetOnlyGrowsFromServerData) {
    const struct {
        QList<Conversation> list;
        QSet<QString> after;
        int learned; // 0: no log line
    } steps[] = {
        {{conversationOf("a", true), conversationOf("b", false)}, {"a"}, 1},
        {{conversationOf("a", false), conversationOf("b", false)}, {"a"}, 0},
        {{conversationOf("", true)}, {"a"}, 0},
        {{conversationOf("c", true), conversationOf("d", true), conversationOf("a", true)},
         {"a", "c", "d"},
         2},
        {{}, {"a", "c", "d"}, 0},
    };
    for (const auto& step : steps) {
        h.log.lines.clear();
        confidentiality().hydrate(step.list);
        EXPECT_EQ(confidentiality().state(), step.after);
        const QStringList lines = h.logLines(kConfidentialityTag);
        if (step.learned == 0) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
        } else {
            EXPECT_EQ(lines, QStringList{kConfidentialityTag +
                                         QStringLiteral("confidentiality hydrated from the "
                                                        "conversation list: %1 conversation(s) "
                                                        "the server reports as confidential")
                                             .arg(step.learned)});
        }
    }
}

TEST_F(ConfidentialityTest, PoliciesFollowTheSetAndOtherSlugsDoNotReachAReader) {
    constexpr ConversationPermissionPolicy all{true, true, true, true};
    constexpr ConversationPermissionPolicy none{false, false, false, false};
    int flagChanges = 0;
    auto flag = container->listen(isConversationConfidentialProvider(QStringLiteral("a")),
                                  [&](const bool&) { ++flagChanges; });
    EXPECT_EQ(container->read(conversationPermissionPolicyProvider(QStringLiteral("a"))), all);
    EXPECT_EQ(conversationPolicyOf(*container, std::nullopt), all);

    confidentiality().activate(QStringLiteral("b"));
    EXPECT_EQ(flagChanges, 0);
    EXPECT_EQ(container->read(conversationPermissionPolicyProvider(QStringLiteral("a"))), all);
    EXPECT_EQ(container->read(conversationPermissionPolicyProvider(QStringLiteral("b"))), none);

    confidentiality().activate(QStringLiteral("a"));
    confidentiality().activate(QStringLiteral("a"));
    EXPECT_EQ(flagChanges, 1);
    EXPECT_EQ(conversationPolicyOf(*container, QStringLiteral("a")), none);
    EXPECT_EQ(conversationPolicyOf(*container, std::nullopt), all);
}

TEST_F(ConfidentialityTest, ScreenCaptureIsBlockedExactlyWhileAConfidentialChatIsActive) {
    ScreenCaptureHost host(container.get(), new QWidget);
    confidentiality().activate(QStringLiteral("secret"));
    const struct {
        const char* what;
        std::function<void()> act;
        bool protect;
    } steps[] = {
        {"nothing active", [] {}, false},
        {"an ordinary chat", [&] { active().setActive(QStringLiteral("plain")); }, false},
        {"the confidential chat", [&] { active().setActive(QStringLiteral("secret")); }, true},
        {"back to the ordinary chat", [&] { active().setActive(QStringLiteral("plain")); }, false},
        {"the confidential chat again", [&] { active().setActive(QStringLiteral("secret")); },
         true},
        {"its page closes", [&] { active().clearIfActive(QStringLiteral("secret")); }, false},
        {"a chat opens", [&] { active().setActive(QStringLiteral("later")); }, false},
        {"it turns confidential while shown",
         [&] { confidentiality().activate(QStringLiteral("later")); }, true},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(container->read(screenCaptureProtectionProvider), step.protect) << step.what;
        EXPECT_TRUE(SocketHarness::spin([&] { return guard.isBlocked() == step.protect; }, 2000))
            << step.what;
    }
    EXPECT_EQ(facility->calls, (QStringList{"off", "on", "off", "on", "off"}));

    // The session ends with a confidential chat on screen: the block goes with it.
    container.reset();
    EXPECT_TRUE(SocketHarness::spin([&] { return !guard.isBlocked(); }, 2000));
    EXPECT_EQ(facility->calls.last(), QStringLiteral("on"));
}

TEST_F(ConfidentialityTest, TheWatermarkNamesTheOpenConfidentialChatButNotTheSelectedReport) {
    auto keep = container->listen(openConfidentialConversationSlugProvider, [] {});
    confidentiality().activate(QStringLiteral("secret"));
    Conversation report = conversationOf(QStringLiteral("secret"), true);
    const struct {
        const char* what;
        std::function<void()> act;
        QString slug;
    } steps[] = {
        {"nothing open", [] {}, QString()},
        {"an ordinary chat", [&] { active().setActive(QStringLiteral("plain")); }, QString()},
        {"the confidential chat", [&] { active().setActive(QStringLiteral("secret")); },
         QStringLiteral("secret")},
        {"it is the selected report", [&] { selectReportConversation(*container, report); },
         QString()},
        {"another report is selected",
         [&] {
             selectReportConversation(*container, conversationOf(QStringLiteral("other"), false));
         },
         QStringLiteral("secret")},
        {"its page closes", [&] { active().clearIfActive(QStringLiteral("secret")); }, QString()},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(container->read(openConfidentialConversationSlugProvider), step.slug)
            << step.what;
    }
}

TEST_F(ConfidentialityTest, TheActivationSheetIsBusyOnceAndKeepsTheRefusal) {
    holdActivations();
    auto keep = container->listen(confidentialityActivationProvider(QStringLiteral("room")), [] {});
    ConfidentialityActivationNotifier& sheet =
        container->read(confidentialityActivationProvider(QStringLiteral("room")));
    TaskResult<void> tap(sheet.activate());
    TaskResult<void> secondTap(sheet.activate());
    EXPECT_TRUE(secondTap.isDone());
    EXPECT_TRUE(sheet.state().isActivating);
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    held.front()->send(FakeHttpReply::json(500, QJsonObject{{"message", "Server error"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return tap.isDone(); }));
    EXPECT_FALSE(sheet.state().isActivating);
    ASSERT_TRUE(sheet.state().error.has_value());
    EXPECT_FALSE(sheet.state().error->isEmpty());
    EXPECT_EQ(activationRequests(QStringLiteral("room")), 1);

    TaskResult<void> retry(sheet.activate());
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 2; }));
    held.back()->send(FakeHttpReply::json(200, QJsonObject{{"message", "ok"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return retry.isDone(); }));
    EXPECT_EQ(sheet.state(), ConfidentialityActivationState{});
    EXPECT_TRUE(confidentiality().state().contains(QStringLiteral("room")));
}

TEST_F(ConfidentialityTest, TheHeaderSubtitleShowsTheBadgeOnceTheChatIsConfidential) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* withSubtitle = new ConfidentialHeaderSubtitle(*container, QStringLiteral("room"),
                                                        new QLabel(QStringLiteral("Online")));
    auto* bare = new ConfidentialHeaderSubtitle(*container, QStringLiteral("room"));
    layout->addWidget(withSubtitle);
    layout->addWidget(bare);
    window.show();

    EXPECT_FALSE(withSubtitle->showsBadge());
    EXPECT_FALSE(bare->showsBadge());
    EXPECT_EQ(withSubtitle->layout()->spacing(), 0);
    EXPECT_TRUE(withSubtitle->subtitle()->isVisible());
    EXPECT_EQ(bare->sizeHint().width(), 0);

    confidentiality().activate(QStringLiteral("room"));
    EXPECT_TRUE(withSubtitle->showsBadge());
    EXPECT_TRUE(bare->showsBadge());
    EXPECT_EQ(withSubtitle->layout()->spacing(), ConfidentialHeaderSubtitle::gap);
    EXPECT_EQ(bare->layout()->spacing(), 0);
    EXPECT_TRUE(withSubtitle->subtitle()->isVisible());
    EXPECT_GE(bare->sizeHint().width(), int(ConfidentialHeaderSubtitle::badgeSize));
}

} // namespace
