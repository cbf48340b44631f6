/*
 * Sets up what a quick view test runs against: a session that can be swapped mid-test, a chat
 * starter that can be held mid-call, and backend routes that answer from the fixture's fields.
 * SetUp() queues the provider overrides, runs the base setup, then installs the toasts and routes.
 * The route handlers read the fields when a request arrives, so a test can fill them after
 * SetUp().
 */
#include "profile_fixture.h"

#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/member/data/datasources/profile_card_service.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>

// set() hands the new state to setState() and leaves state_ alone, so a rebuild goes back to the
// state given at construction.
class SwitchableSession final : public SessionNotifier {
public:
    explicit SwitchableSession(SessionState state) : state_(std::move(state)) {}
    void set(SessionState state) { setState(std::move(state)); }

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

QCoro::Task<Result<QString>> ScriptedChatStarter::startMemberChat(QString companyId,
                                                                  QString memberId) {
    calls << companyId + QLatin1Char('/') + memberId;
    if (hold) {
        // The pointer is a parameter, not a capture: parameters are copied into the coroutine
        // frame, while a capture would die with the temporary lambda at the end of this statement.
        QCoro::Task<void> waiting = [](std::function<void()>* resume) -> QCoro::Task<void> {
            struct Awaiter {
                std::function<void()>* resume;
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<> handle) {
                    *resume = [handle] { handle.resume(); };
                }
                void await_resume() const noexcept {}
            };
            co_await Awaiter{resume};
        }(&resume_);
        co_await waiting;
    }
    // Read after the wait, so a test can still change the answer while the call is held.
    const Result<QString> answer = this->answer;
    co_return answer;
}

void ScriptedChatStarter::release() {
    if (resume_) {
        // Emptied before the call, because the resumed coroutine may run on into another held call
        // that stores a new resume_.
        std::function<void()> resume = std::move(resume_);
        resume_ = nullptr;
        resume();
    }
}

namespace {
SessionState profileSession(std::optional<QString> role) {
    SessionState session;
    session.token = QStringLiteral("t");
    session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
    Company company;
    company.id = QStringLiteral("co1");
    company.name = QStringLiteral("Shwe Pyi");
    if (role) {
        Role own;
        own.id = QStringLiteral("r1");
        own.systemType = role;
        company.role = own;
    }
    session.currentCompany = company;
    session.companies = {company};
    return session;
}
} // namespace

void ProfileTest::SetUp() {
    extraOverrides.push_back(sessionProvider.overrideWith([] {
        return std::make_unique<SwitchableSession>(profileSession(QStringLiteral("staff")));
    }));
    extraOverrides.push_back(profileCardServiceProvider.overrideWith(
        [this](Ref&) { return std::make_shared<ProfileCardService>(*api); }));
    extraOverrides.push_back(
        memberChatStarterProvider.overrideWithValue(std::shared_ptr<MemberChatStarter>(starter)));
    ConversationProvidersTest::SetUp();
    AppToast::setOverlayService(&toasts);
    h.backend.on("GET", "/company/settings", [this](const FakeHttpRequest&) {
        QJsonArray rows;
        if (chattingPolicy) {
            rows.append(QJsonObject{{"key", "chatting_policy"}, {"value", *chattingPolicy}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });
    h.backend.on("GET", "/users/{id}/card", [this](const FakeHttpRequest& request) {
        const QString id = request.param(QStringLiteral("id"));
        // A card stored as null still counts as found and is answered with 200.
        if (!cards.contains(id)) {
            return FakeHttpReply::json(404, QJsonObject{{"message", "User not found."}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", cards.value(id)}});
    });
}

void ProfileTest::TearDown() {
    // Resumes a call that is still held, so its coroutine can finish before the base teardown;
    // does nothing when none is held.
    starter->release();
    ConversationProvidersTest::TearDown();
    AppToast::setOverlayService(nullptr);
}

void ProfileTest::setOwnRole(std::optional<QString> role) {
    // The cast holds because SetUp() overrides sessionProvider with a SwitchableSession.
    static_cast<SwitchableSession&>(container->read(sessionProvider))
        .set(profileSession(std::move(role)));
}

bool ProfileTest::settingsLoaded() {
    return SocketHarness::spin(
        [&] { return container->read(companyChattingPolicyProvider).has_value(); });
}
