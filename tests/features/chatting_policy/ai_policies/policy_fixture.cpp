/*
 * Sets up a fake backend, a provider container and a navigator for the policy tests, and answers
 * the requests from fields that a test sets. The routes read those fields when they answer, so a
 * test can change a status or a refusal between two requests. start() puts the app's own
 * repositories and data sources on top of the fake service, so tests pass through the real request
 * and parsing code. Replies can be held back and released later, which lets a test look at the
 * state during a save. TearDown() answers what is still held before it destroys the navigator and
 * the container.
 */
#include "policy_fixture.h"

#include "common_widget/accessibility/accessible_controls.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/session/app_keys.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/data/company_remote_data_source.h"
#include "features/company/data/company_repository_impl.h"
#include "features/company/data/company_setting_remote_data_source.h"
#include "features/company/data/company_setting_repository_impl.h"
#include "features/company/presentation/company_providers.h"
#include "features/voice_ai_integration/data/datasources/voice_ai_service.h"
#include "features/voice_ai_integration/presentation/voice_ai_providers.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "silent_report_scope.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QLabel>

namespace {

// Stands in for the app's session with a state chosen by the test. setSession() reaches set() to
// replace that state while the container runs.
class PolicyTestSession final : public SessionNotifier {
public:
    explicit PolicyTestSession(SessionState state) : state_(std::move(state)) {}
    void set(SessionState state) { setState(std::move(state)); }

protected:
    SessionState build(Ref& ref) override {
        // The base build still runs for its own setup, but its result is dropped in favour of the
        // given state.
        SessionNotifier::build(ref);
        return state_;
    }

private:
    SessionState state_;
};

} // namespace

void PolicyFixture::SetUp() {
    // Each test starts an hour before the last, so the toasts' process-wide repeat filter never
    // takes an earlier test's toast for a recent one.
    static int policyTestsStarted = 0;
    // The counter is raised before use: the first test starts 3600 seconds before the default
    // start, the second 7200.
    h_.time.setNow(VirtualTimeSource::defaultStart().addSecs(-3600 * ++policyTestsStarted));
    Navigator::setAnimationsEnabled(false);
    // As the program does at start: Qt keeps the first description it makes of a widget.
    accessible_controls::install();
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    // These two pointers are shared by the whole process and refer to this fixture's members, so
    // TearDown() must clear them.
    AppToast::setOverlayService(&toasts_);
    AppToast::setTimeSource(&h_.time);
    h_.backend.on("GET", QStringLiteral("/company/settings"), [this](const FakeHttpRequest&) {
        if (settingsStatus_ != 200) {
            return FakeHttpReply::json(settingsStatus_,
                                       QJsonObject{{"message", "settings_unavailable"}});
        }
        // With no settings stored the reply is an empty list, not an error, which is how a test
        // gets a company without either policy.
        QJsonArray rows;
        for (auto it = settings_.cbegin(); it != settings_.cend(); ++it) {
            rows.append(QJsonObject{{"key", it.key()}, {"value", it.value()}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });
    // Builds the reply to one posted setting. The handler below keeps its own copy of this lambda,
    // because the local one is gone once SetUp() returns.
    const auto answerSettingPost = [this](const FakeHttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        const QString key = body.value("key").toString();
        // Checked before the store is touched, so a refused post leaves settings_ as it was and a
        // later read still gives the old value.
        if (refusedKeys_.contains(key)) {
            return FakeHttpReply::json(422, QJsonObject{{"message", key + "_refused"}});
        }
        // The posted value is stored even when echoedValue_ makes the reply say something else.
        settings_.insert(key, body.value("value").toString());
        QJsonObject stored{{"key", key}};
        // Gives three kinds of reply: no value at all, the text in echoedValue_, or the posted
        // value when echoedValue_ is unset.
        if (!echoWithoutValue_) {
            stored.insert("value", echoedValue_ ? QJsonValue(*echoedValue_) : body.value("value"));
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", stored}});
    };
    h_.backend.onDeferred(
        "POST", QStringLiteral("/company/settings"),
        [this, answerSettingPost](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            // A held post gets no reply here and does not change settings_ until
            // releaseSettingPosts() deals with it.
            if (holdSettingPosts_) {
                heldSettingPosts_.append(responder);
                return;
            }
            responder->send(answerSettingPost(request));
        });
    h_.backend.onDeferred("POST", QStringLiteral("/company/update-detail/{id}"),
                          [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                              if (holdCompanyUpdate_) {
                                  heldCompanyUpdate_ = responder;
                                  return;
                              }
                              responder->send(companyUpdateReply(request));
                          });
    // No configurations is an empty list here, while the next route answers with a null data
    // field.
    h_.backend.onJson("GET", QStringLiteral("/llm/configs"), 200,
                      QJsonObject{{"data", QJsonArray{}}});
    h_.backend.onJson("GET", QStringLiteral("/bot-behaviors"), 200,
                      QJsonObject{{"data", QJsonValue::Null}});
    h_.backend.on("GET", QStringLiteral("/voices/configs"), [this](const FakeHttpRequest&) {
        if (voiceConfigsStatus_ != 200) {
            return FakeHttpReply::json(voiceConfigsStatus_,
                                       QJsonObject{{"message", "voices_down"}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", voiceConfigs_}});
    });
    h_.backend.onDeferred("POST", QStringLiteral("/voices/company-config/provider"),
                          [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                              // The flag is looked at for each request, so requests sent before it
                              // was set have already been answered.
                              if (holdVoiceTests_) {
                                  heldVoiceTests_.append(responder);
                                  return;
                              }
                              responder->send(voiceTestReply(request));
                          });
    h_.backend.on("POST", QStringLiteral("/voices/company-config/provider/{id}"),
                  [this](const FakeHttpRequest&) {
                      if (voiceDisconnectStatus_ != 200) {
                          return FakeHttpReply::json(voiceDisconnectStatus_,
                                                     QJsonObject{{"message", "voice_in_use"}});
                      }
                      return FakeHttpReply::json(200, QJsonObject{{"message", "removed"}});
                  });
}

// Echoes the id from the path and the mode from the body, so the caller sees its own choice
// confirmed. A status other than 200 wins over companyUpdateWithoutCompany_.
FakeHttpReply PolicyFixture::companyUpdateReply(const FakeHttpRequest& request) const {
    if (companyUpdateStatus_ != 200) {
        return FakeHttpReply::json(companyUpdateStatus_, QJsonObject{{"message", "mode_locked"}});
    }
    if (companyUpdateWithoutCompany_) {
        return FakeHttpReply::json(200, QJsonObject{{"message", "updated"}});
    }
    return FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonObject{{"id", request.param("id")},
                                              {"name", "Golden Land"},
                                              {"llm_config_mode",
                                               request.jsonObject().value("llm_config_mode")}}}});
}

void PolicyFixture::releaseCompanyUpdate() {
    // Cleared first, so that a further update is answered at once. The held reply is built only
    // now and follows the status set in the meantime.
    holdCompanyUpdate_ = false;
    if (heldCompanyUpdate_) {
        heldCompanyUpdate_->send(companyUpdateReply(heldCompanyUpdate_->request()));
    }
}

// Accepts a key by its first four letters, case included. With provider "x" the stored id becomes
// "vc-x"; the two flags leave out the id or the key to test replies that lack them.
FakeHttpReply PolicyFixture::voiceTestReply(const FakeHttpRequest& request) const {
    const QJsonObject body = request.jsonObject();
    const QString key = body.value("api_key").toString();
    if (!key.startsWith("AIza")) {
        return FakeHttpReply::json(422, QJsonObject{{"message", "The voice key is invalid."}});
    }
    QJsonObject stored{{"provider", body.value("provider")}, {"is_setup", true}};
    if (!voiceTestWithoutId_) {
        stored.insert("id", "vc-" + body.value("provider").toString());
    }
    if (!voiceTestWithoutKey_) {
        stored.insert("api_key", key);
    }
    return FakeHttpReply::json(200, QJsonObject{{"data", stored}});
}

void PolicyFixture::releaseVoiceTests() {
    // The list is copied and emptied before sending, because a reply can lead to a new request
    // that appends to it during the loop. holdVoiceTests_ is left alone, so such a request is held
    // again if the flag is still set.
    const QList<QPointer<FakeHttpResponder>> held = heldVoiceTests_;
    heldVoiceTests_.clear();
    for (const QPointer<FakeHttpResponder>& responder : held) {
        // A QPointer turns null when its responder is destroyed, for example with its request.
        if (responder) {
            responder->send(voiceTestReply(responder->request()));
        }
    }
}

void PolicyFixture::TearDown() {
    // The flag goes down before the release, or a request caused by one of the replies would be
    // held with nobody left to answer it.
    holdVoiceTests_ = false;
    releaseVoiceTests();
    for (const QPointer<FakeHttpResponder>& held : std::as_const(heldSettingPosts_)) {
        if (held) {
            // Answered as a failure, without going through settings_, just to let the waiting
            // request end.
            held->send(FakeHttpReply::json(500, QJsonObject{}));
        }
    }
    if (heldCompanyUpdate_) {
        heldCompanyUpdate_->send(FakeHttpReply::json(500, QJsonObject{}));
    }
    // The key outlives the navigator, so it is detached before the navigator is destroyed.
    navigatorKey.attach(nullptr);
    navigator_.reset();
    container_.reset();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

// Builds a signed-in session with one company. Without a role key the company has no role at all,
// which is not the same as a role with an empty type.
SessionState PolicyFixture::sessionWith(std::optional<QString> roleKey,
                                        std::optional<QString> keyMode) {
    SessionState session;
    session.token = QStringLiteral("t");
    session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
    Company company;
    company.id = QStringLiteral("co1");
    company.name = QStringLiteral("Golden Land");
    company.llmConfigMode = std::move(keyMode);
    if (roleKey) {
        Role role;
        role.id = QStringLiteral("r1");
        role.systemType = roleKey;
        company.role = role;
    }
    // The company is complete at this point because the session takes two copies of it; a later
    // change to the local would reach neither.
    session.currentCompany = company;
    session.companies = {company};
    return session;
}

// Reads roleKey_ and keyMode_ once, so later changes to them have no effect; setSession() is the
// way to change a running session.
void PolicyFixture::start(QSize window) {
    // Held in locals so that the factories below can capture them by value; they may run long
    // after this function has returned.
    BaseAPIService* service = h_.service.get();
    TimeSource* time = &h_.time;
    const SessionState session = sessionWith(roleKey_, keyMode_);
    // Session, secure store and error reporting are replaced by test versions, while the company,
    // AI and voice classes are the app's own on the fake service. The container takes the virtual
    // clock too, so its timers move only when a test advances the time.
    container_ = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            sessionProvider.overrideWith(
                [session] { return std::make_unique<PolicyTestSession>(session); }),
            secureStoreProvider.overrideWithValue(
                std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
            errorReportScopeProvider.overrideWithValue(
                std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
            companySettingRepositoryProvider.overrideWithValue(
                std::shared_ptr<CompanySettingRepository>(
                    std::make_shared<CompanySettingRepositoryImpl>(
                        std::make_shared<CompanySettingRemoteDataSource>(*service)))),
            companyRemoteDataSourceProvider.overrideWith([service, time](Ref&) {
                return std::make_shared<CompanyRemoteDataSource>(*service, *time);
            }),
            aiApiServiceProvider.overrideWith(
                [service](Ref&) { return std::make_shared<AiApiService>(*service); }),
            voiceAiServiceProvider.overrideWith(
                [service](Ref&) { return std::make_shared<VoiceAiService>(*service); }),
        },
        &h_.time);
    navigator_ = std::make_unique<Navigator>();
    navigator_->resize(window);
    navigator_->setHome(new QLabel(QStringLiteral("home")));
    navigator_->show();
    // Attached last, once the navigator has its size and its home page.
    navigatorKey.attach(navigator_.get());
}

void PolicyFixture::setSession(SessionState state) {
    // The cast holds because start() overrides sessionProvider with this type, so start() must
    // have run.
    static_cast<PolicyTestSession&>(container_->read(sessionProvider)).set(std::move(state));
}

// Polls the condition, advancing the virtual clock by zero before each check so that work already
// due can run without time passing. The result is false if the condition never came true, so
// callers must check it.
bool PolicyFixture::waitFor(const std::function<bool()>& done) {
    return spinUntil([&] {
        h_.time.advance(0);
        return done();
    });
}

void PolicyFixture::settle() {
    // A fixed number of rounds, since there is no condition to wait for. Several are needed
    // because one handled event can queue the next.
    for (int i = 0; i < 5; ++i) {
        h_.time.advance(0);
        QCoreApplication::processEvents();
    }
}

void PolicyFixture::releaseSettingPosts() {
    // Copied and cleared before sending, so that requests caused by a reply cannot alter the list
    // being walked. Clearing the flag also lets those requests through at once.
    const QList<QPointer<FakeHttpResponder>> held = heldSettingPosts_;
    heldSettingPosts_.clear();
    holdSettingPosts_ = false;
    for (const QPointer<FakeHttpResponder>& responder : held) {
        if (!responder) {
            continue;
        }
        const QJsonObject body = responder->request().jsonObject();
        const QString key = body.value("key").toString();
        // Refusal is decided at release, so a test can change refusedKeys_ while a post is held.
        // An accepted post is stored before its reply goes out, so a reload set off by the reply
        // already finds the new value.
        if (refusedKeys_.contains(key)) {
            responder->send(FakeHttpReply::json(422, QJsonObject{{"message", key + "_refused"}}));
            continue;
        }
        settings_.insert(key, body.value("value").toString());
        responder->send(FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonObject{{"key", key}, {"value", body.value("value")}}}}));
    }
}

// Refused and held posts are listed too, because the keys come from the requests and not from
// their answers. Repeated keys stay in the list.
QStringList PolicyFixture::postedSettingKeys() const {
    QStringList keys;
    for (const FakeHttpRequest& request : requestsTo(QStringLiteral("/company/settings"), "POST")) {
        keys << request.jsonObject().value("key").toString();
    }
    return keys;
}

namespace {

void collectControls(QAccessibleInterface* node, QStringList& found) {
    // Qt may have no accessible interface for an object, and a null node simply ends this branch.
    if (!node) {
        return;
    }

    // Roles not listed here, such as plain labels or groups, add nothing themselves but are still
    // searched for controls inside.
    static const QHash<QAccessible::Role, QString> acted = {
        {QAccessible::Button, QStringLiteral("button")},
        {QAccessible::CheckBox, QStringLiteral("check box")},
        {QAccessible::RadioButton, QStringLiteral("radio")},
        {QAccessible::PageTab, QStringLiteral("tab")},
        {QAccessible::EditableText, QStringLiteral("field")},
        {QAccessible::ComboBox, QStringLiteral("combo box")},
    };
    // An invisible control is left out, yet its children are visited all the same. A visible
    // button named "Save" becomes "button:Save".
    if (const auto role = acted.constFind(node->role());
        role != acted.constEnd() && !node->state().invisible) {
        found << *role + QLatin1Char(':') + node->text(QAccessible::Name);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collectControls(node->child(i), found);
    }
}

} // namespace

// Lists each parent before its children, in the order of the accessibility tree. A null root gives
// an empty list.
QStringList shownControls(QWidget* root) {
    QStringList found;
    collectControls(QAccessible::queryAccessibleInterface(root), found);
    return found;
}
