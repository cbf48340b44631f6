#pragma once

#include "api_harness.h"
#include "recording_toasts.h"
#include "test_dirs.h"

#include "features/auth/domain/session_state.h"
#include "framework/navigation/navigator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// What a screen reader finds under `root` that a person acts on (buttons, check boxes,
// radios, tabs, fields) and that shows: "role:name" each, in tree order.
QStringList shownControls(QWidget* root);

// The fake backend with the company settings, the company update and the AI and voice
// configurations; a session container whose clients talk to it, signed in to company
// "co1" with a role and a key mode; a shown navigator on the app's key; recorded toasts.
class PolicyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void start(QSize window = {1280, 800});
    // The session's current company: its role's system type and its key mode.
    static SessionState sessionWith(std::optional<QString> roleKey, std::optional<QString> keyMode);
    void setSession(SessionState state);
    // Spins until `done` (real time) with virtual time settled; false on time-out.
    bool waitFor(const std::function<bool()>& done);
    void settle();
    // Sends the held replies of POST "/company/settings", in order.
    void releaseSettingPosts();
    QList<FakeHttpRequest> requestsTo(const QString& path, const QByteArray& method = {}) const {
        return h_.backend.requestsTo(path, method);
    }
    QStringList postedSettingKeys() const;
    template <class W> W* find() const { return navigator_->findChild<W*>(); }

    TestDirs dirs_;
    ApiHarness h_;
    RecordingToasts toasts_;
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<Navigator> navigator_;

    // GET "/company/settings": these rows; a failing status answers {"message": ...}.
    QMap<QString, QString> settings_;
    int settingsStatus_ = 200;
    // POST "/company/settings": these keys are refused with 422; the others are stored and
    // echoed, without `value` while `echoWithoutValue_` is set, with `echoedValue_` when given.
    QSet<QString> refusedKeys_;
    bool echoWithoutValue_ = false;
    std::optional<QString> echoedValue_;
    bool holdSettingPosts_ = false;
    QList<QPointer<FakeHttpResponder>> heldSettingPosts_;
    // POST "/company/update-detail/{id}": the reply's data, or a refusal.
    int companyUpdateStatus_ = 200;
    bool holdCompanyUpdate_ = false;
    QPointer<FakeHttpResponder> heldCompanyUpdate_;
    // The update's reply names no company.
    bool companyUpdateWithoutCompany_ = false;
    void releaseCompanyUpdate();
    FakeHttpReply companyUpdateReply(const FakeHttpRequest& request) const;

    // GET "/voices/configs": these configurations (or a refusal); POST
    // "/voices/company-config/provider" stores keys that start "AIza" and refuses others;
    // POST "/voices/company-config/provider/{id}" removes a configuration.
    QJsonArray voiceConfigs_;
    int voiceConfigsStatus_ = 200;
    bool voiceTestWithoutId_ = false;
    bool voiceTestWithoutKey_ = false;
    bool holdVoiceTests_ = false;
    QList<QPointer<FakeHttpResponder>> heldVoiceTests_;
    int voiceDisconnectStatus_ = 200;
    void releaseVoiceTests();
    FakeHttpReply voiceTestReply(const FakeHttpRequest& request) const;

    std::optional<QString> roleKey_ = QStringLiteral("staff");
    std::optional<QString> keyMode_ = QStringLiteral("company");
};
