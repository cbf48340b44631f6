#pragma once

#include "member_widgets_fixture.h"
#include "upload_harness.h"

#include "features/file_upload/domain/usecases/pick_media_use_cases.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <memory>

// Answers every gallery pick with the scripted outcome: a file, nothing (cancelled) or a
// failure.
class ScriptedSingleGalleryPick final : public PickSingleGalleryImageUseCase {
public:
    ScriptedSingleGalleryPick() : PickSingleGalleryImageUseCase(nullptr) {}
    QCoro::Task<Result<std::optional<PickedFile>>> call() override;

    std::optional<PickedFile> file;
    std::optional<QString> failure;
    int calls = 0;
};

// The member fixture with the bot and member data sources on the fake backend, the app's own
// upload path against a scripted upload server, a scripted gallery and a permission set the
// test chooses (every permission at first).
class BotTest : public MemberWidgetsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the signed-in user's permission set.
    void grant(QSet<QString> permissions);
    // A picture file in the test's folder, decodable unless `broken`.
    QString writePicture(const QString& name, bool broken = false);
    // Serves GET "/bots/<id>" with `bot` under "data".
    void serveBot(const QJsonObject& bot);

public:
    static QSet<QString> allPermissions();

protected:
    static QJsonObject botJson(const QString& id, const QString& name,
                               const QJsonArray& conversations = {});
    static QJsonObject conversationJson(const QString& slug, const QString& name);
    QSet<QString> permissions = allPermissions();
    std::shared_ptr<ScriptedSingleGalleryPick> gallery =
        std::make_shared<ScriptedSingleGalleryPick>();
    std::unique_ptr<UploadWiring> uploads;
    std::unique_ptr<ScriptedUploadServer> uploadServer;
};
