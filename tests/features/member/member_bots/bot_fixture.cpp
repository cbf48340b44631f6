/*
 * Prepares bot widget tests by swapping the permissions, gallery picker and data sources for ones
 * the test controls, and by scripting backend answers. The overrides are queued before the base
 * SetUp runs, and their lambdas read the fixture's members only when a provider is built. The JSON
 * builders produce the bodies that serveBot hands to the backend.
 */
#include "bot_fixture.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/member/data/datasources/bot_remote_datasource.h"
#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "shared/toast/app_toast.h"

#include <QFile>
#include <QImage>

// Every call is counted, failed ones included. A set failure wins over a set file, and with
// neither the result is a success holding no file. Nothing is reset, so repeated calls answer
// alike.
QCoro::Task<Result<std::optional<PickedFile>>> ScriptedSingleGalleryPick::call() {
    ++calls;
    if (failure) {
        co_return Failure{*failure};
    }
    const std::optional<PickedFile> picked = file;
    co_return Success<std::optional<PickedFile>>{picked};
}

void BotTest::SetUp() {
    extraOverrides.push_back(botRemoteDatasourceProvider.overrideWith([this](Ref&) {
        // The function passed in returns its argument unchanged, so the value it supplies does not
        // vary between runs.
        return std::make_shared<BotRemoteDatasource>(*api, h.time,
                                                     [](std::int64_t max) { return max; });
    }));
    extraOverrides.push_back(
        currentPermissionsProvider.overrideWith([this](Ref&) { return permissions; }));
    // The test and the provider share one object, so calls made by the widgets show up in the
    // test's counter.
    extraOverrides.push_back(pickSingleGalleryImageUseCaseProvider.overrideWith(
        [this](Ref&) -> std::shared_ptr<PickSingleGalleryImageUseCase> { return gallery; }));
    extraOverrides.push_back(memberLocalDataSourceProvider.overrideWith([this](Ref&) {
        return std::make_shared<MemberLocalDataSource>(db->cachedCompanyMembersDao());
    }));
    MemberWidgetsTest::SetUp();
    // Toasts repeat across tests, and every test's clock starts at the same time: a slot
    // reserved far ahead makes the repeat filter forget what earlier tests showed (and is
    // itself forgotten at the next toast, being in its future).
    AppToast::setTimeSource(&h.time);
    AppToast::reserveDedupSlot(QString(), h.time.now().addYears(100));
    uploads = std::make_unique<UploadWiring>(h.backend);
    uploadServer = std::make_unique<ScriptedUploadServer>(h.backend);
}

// The toast clock is static and points into this fixture, so it is detached first. The upload
// helpers go last, in reverse order of creation.
void BotTest::TearDown() {
    AppToast::setTimeSource(nullptr);
    MemberWidgetsTest::TearDown();
    uploadServer.reset();
    uploads.reset();
}

// The set is replaced before the invalidation, because the rebuilt provider reads the member
// again. Needs the container, so call it after SetUp.
void BotTest::grant(QSet<QString> granted) {
    permissions = std::move(granted);
    container->invalidate(currentPermissionsProvider);
}

// A broken file holds plain text whatever its name says; otherwise the content is PNG even if the
// name has another suffix.
QString BotTest::writePicture(const QString& name, bool broken) {
    const QString path = dirs.filePath(name);
    if (broken) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
    } else {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, "PNG");
    }
    return path;
}

void BotTest::serveBot(const QJsonObject& bot) {
    h.backend.onJson("GET", "/bots/{id}", 200, QJsonObject{{"data", bot}});
}

// Derived fields keep bots distinct: id "b1" gives user_id "u-b1".
QJsonObject BotTest::botJson(const QString& id, const QString& name,
                             const QJsonArray& conversations) {
    return QJsonObject{{"id", id},
                       {"user_id", "u-" + id},
                       {"name", name},
                       {"description", name + " watches things"},
                       {"conversations", conversations}};
}

QJsonObject BotTest::conversationJson(const QString& slug, const QString& name) {
    return QJsonObject{{"id", "c-" + slug}, {"slug", slug}, {"name", name}, {"member_count", 4}};
}

// Returns a new set each time, so a caller can remove one name and pass the rest to grant.
QSet<QString> BotTest::allPermissions() {
    return {"view_user",       "invite_user",         "remove_user",     "attach_bot",
            "user_gem_attach", "edit_member_profile", "user_role_assign"};
}
