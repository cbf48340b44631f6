#pragma once

#include "api_harness.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "features/auth/presentation/session_notifier.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/company_logo/company_logo_uploader.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "shared/toast/toast_overlay_service.h"

#include "framework/navigation/navigator.h"

#include <QJsonValue>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// The JSON of tests/fixtures/company/company_pages/<name>.
QJsonValue pagesFixture(const QString& name);

class FixedSession final : public SessionNotifier {
public:
    explicit FixedSession(SessionState state) : state_(std::move(state)) {}

protected:
    // The real wiring (stores, report scope) with a fixed state instead of a restore.
    SessionState build(Ref& ref) override {
        SessionNotifier::build(ref);
        return state_;
    }

private:
    SessionState state_;
};

// Answers every pick with the scripted files or failure.
class ScriptedGalleryPick final : public PickGalleryImagesUseCase {
public:
    ScriptedGalleryPick() : PickGalleryImagesUseCase(nullptr) {}
    QCoro::Task<Result<QList<PickedFile>>> call() override;

    QList<PickedFile> files;
    std::optional<QString> failure;
    int calls = 0;
};

// An upload server that accepts every file under the given id.
class AcceptingUploader final : public CompanyLogoUploader {
public:
    QCoro::Task<Result<QString>> upload(QString path) override;

    QStringList paths;
};

class RecordingToasts final : public ToastOverlayService {
public:
    ToastHandle show(const ToastRequest& request) override;
    void dismiss(ToastHandle) override {}
    bool contains(ToastHandle) const override { return false; }

    QList<ToastRequest> shown;
};

// Real HTTP to a fake backend, real preferences in a temporary folder, virtual time for
// timers, and a navigator the pages and sheets are shown in.
class CompanyPagesTest : public ::testing::Test {
public:
    // The current company c-1 ("Acme Trading") with the given permission slugs.
    static Company currentCompany(const QStringList& permissions);

protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the container; call once per test before showing anything.
    void start(const QStringList& permissions = {QStringLiteral("edit_company"),
                                                 QStringLiteral("switch_company")},
               bool signedIn = true);
    // Serves the company list fixture for every GET "/company/list".
    void serveList(const QString& fixture, int status = 200);
    QList<FakeHttpRequest> listRequests() const;
    // Spins until `done` or fails the test.
    static void waitFor(const std::function<bool()>& done, const char* what);
    // Fires due zero-delay timers and pending events.
    void settle();

    TestDirs dirs_;
    ApiHarness h_;
    UploadWiring uploads_{h_.backend};
    RecordingToasts toasts_;
    std::shared_ptr<ScriptedGalleryPick> gallery_ = std::make_shared<ScriptedGalleryPick>();
    // Null: the app's own uploader, against the fake backend's upload routes.
    std::shared_ptr<CompanyLogoUploader> uploader_;
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<Navigator> navigator_;
};
