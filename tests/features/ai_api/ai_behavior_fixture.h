#pragma once

#include "ai_api_fixture.h"

#include "features/file_upload/domain/services/image_picker.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

// Picks what the test says: a path, nothing, or a platform fault. Records the box asked for.
class ScriptedImagePicker final : public ImagePicker {
public:
    QCoro::Task<QList<PickedImage>> pickMultiImage(int, int, int) override { co_return {}; }
    QCoro::Task<std::optional<PickedImage>> pickImage(Source source, int quality, int maxWidth,
                                                      int maxHeight) override;

    std::optional<QString> path;
    bool fail = false;
    QList<QList<int>> asked;
};

// Answers an upload after `delayMs` of virtual time: an upload id and address, or a failure.
class ScriptedUploadUseCase final : public UploadFileUseCase {
public:
    explicit ScriptedUploadUseCase(TimeSource& time) : UploadFileUseCase(nullptr), time_(time) {}
    QCoro::Task<Result<UploadedFile>> call(Params params) override;

    std::optional<QString> failure;
    std::int64_t delayMs = 1000;
    QList<Params> calls;

private:
    TimeSource& time_;
};

// A behaviour server on the fake backend: pages of `active_` and `inactive_`, details,
// writes, quota and behaviour options, models, assignments and avatars; and a container
// with the given permissions.
class AiBehaviorFixture : public AiApiFixture {
protected:
    void SetUp() override;

    void startWith(const QSet<QString>& permissions = allPermissions(), QSize window = {1280, 800});
    static QSet<QString> allPermissions() {
        return {"view_gem", "create_gem", "update_gem", "delete_gem", "user_gem_attach"};
    }
    static QJsonObject gem(const QString& id, const QString& name,
                           const QJsonArray& providers = {});
    // `count` active behaviours named "Behavior 1".. with ids "a1"..
    void seedActive(int count);
    QList<int> pagesAsked(const QString& status) const;
    QJsonObject lastBody(const QByteArray& method, const QString& path) const;

    QJsonArray active_;
    QJsonArray inactive_;
    QJsonObject detail_;
    int detailStatus_ = 200;
    // Page numbers that fail once with 500.
    QSet<int> failingPages_;
    int writeStatus_ = 200;
    QString writeMessage_ = QStringLiteral("The name has already been taken.");
    int deleteStatus_ = 200;
    int assignStatus_ = 200;
    int optionsStatus_ = 200;
    QJsonArray quotaOptions_;
    QJsonArray avatars_;
    std::shared_ptr<ScriptedImagePicker> picker_ = std::make_shared<ScriptedImagePicker>();
    std::shared_ptr<ScriptedUploadUseCase> uploads_;
};
