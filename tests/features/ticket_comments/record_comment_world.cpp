/*
 * Builds and tears down the setting that the comment view tests run in. The constructor wires a
 * real repository to the fake backend, sets the toast hooks and the clock, registers the routes
 * and opens a navigator window; the destructor undoes the process-wide parts. The helpers then
 * drive the composer and its upload queue through the same container, look up what the backend
 * received and place views on the home page.
 */
#include "record_comment_world.h"

#include "ticket_comments_fixture.h"

#include "core/session/app_keys.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QVBoxLayout>

// Lets a test that includes only this world's header load a fixture.
QJsonValue commentsFixtureValue(const QString& name) {
    return commentsFixture(name);
}

RecordCommentWorld::RecordCommentWorld(const QString& threadFixture, int width)
    : threadJson(commentsFixture(threadFixture)),
      historyJson(commentsFixture(QStringLiteral("panel_history.json"))) {
    // Only the repository is overridden; it gets the harness's service, so requests pass through
    // the real datasource. The container also runs on the harness's clock.
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{recordCommentRepositoryProvider.overrideWithValue(
            std::make_shared<RecordCommentRepositoryImpl>(
                std::make_shared<RecordCommentRemoteDatasource>(*h.service)))},
        &h.time);
    // These two hooks are static and point into this object, so the destructor has to clear them.
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    // Toasts are held back as repeats across the process: each world starts later.
    static int minutes = 0;
    // The counter goes up before use: the first world starts at 09:01 UTC, the second at 09:02.
    h.time.setNow(
        QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
    // Reads threadJson when a request arrives, so a test can replace the field after construction
    // and the next fetch sees the new value. The history route works the same way.
    h.backend.on("GET", threadPath(),
                 [this](const FakeHttpRequest&) { return FakeHttpReply::json(200, threadJson); });
    h.backend.on("GET", threadPath() + QStringLiteral("/history"),
                 [this](const FakeHttpRequest&) { return FakeHttpReply::json(200, historyJson); });
    // postStatus is read per request too. Any value but 201 answers with that status and an empty
    // object, so there is no server message to show.
    h.backend.on("POST", threadPath(), [this](const FakeHttpRequest&) {
        return postStatus == 201
                   ? FakeHttpReply::json(201, commentsFixture(QStringLiteral("created.json")))
                   : FakeHttpReply::json(postStatus, QJsonObject{});
    });
    // Fixed at construction, unlike the handlers above; a test that needs another answer to an
    // edit has to register its own.
    h.backend.onJson("POST", threadPath() + QStringLiteral("/{comment}"), 200,
                     commentsFixture(QStringLiteral("created.json")));

    Navigator::setAnimationsEnabled(false);
    navigator = std::make_unique<Navigator>();
    navigator->resize(width, 900);
    language = new AppLocalizationsScope(navigator.get());
    home = new QWidget;
    new QVBoxLayout(home);
    navigator->setHome(home);
    navigator->show();
    navigatorKey.attach(navigator.get());
}

RecordCommentWorld::~RecordCommentWorld() {
    // The order matters: the key is detached while the navigator still exists, then the widgets go
    // before the container that their providers live in. The toast hooks are cleared before the
    // members they point to are destroyed.
    navigatorKey.attach(nullptr);
    navigator.reset();
    container.reset();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

RecordCommentComposerNotifier& RecordCommentWorld::composer() {
    return container->read(recordCommentComposerProvider(thread));
}

// Looked up by the composer's own upload key, so this is the queue that composer works with.
AttachmentUploadNotifier& RecordCommentWorld::queue() {
    return container->read(attachmentUploadNotifierProvider(composer().uploadKey()));
}

void RecordCommentWorld::stageFile(const QString& name) {
    const QString path = dirs.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // Writes 128 bytes to match the size declared to the queue below.
        file.write(QByteArray(128, 'x'));
    }
    file.close();
    TaskResult<void> adding(
        queue().addFileAndUpload(name, path, 128, FileSource::file, FileUploadType::workRequest));
    // Spins until the task is done, so the upload attempt has ended when this returns.
    spinUntil([&] { return adding.isDone(); });
}

QList<QPair<QString, QString>> RecordCommentWorld::sent(const QString& path) const {
    QList<QPair<QString, QString>> parts;
    const QList<FakeHttpRequest> requests = h.backend.requestsTo(path, "POST");
    // No POST to the path gives an empty list, and last() below needs at least one request.
    if (requests.isEmpty()) {
        return parts;
    }
    for (const FakeHttpPart& part : requests.last().multipartParts()) {
        parts.append({part.name, QString::fromUtf8(part.body)});
    }
    return parts;
}

qsizetype RecordCommentWorld::requestsTo(const QString& path, const QByteArray& method) const {
    return h.backend.requestsTo(path, method).size();
}

void RecordCommentWorld::place(QWidget* view, int width) {
    view->setParent(home);
    view->setFixedWidth(width);
    // Needed after setParent, which hides a widget in Qt. The width is fixed before adjustSize so
    // that the height is worked out for it, and processEvents then lets pending layout work run.
    view->show();
    view->adjustSize();
    QApplication::processEvents();
}

void RecordCommentWorld::useMyanmar() {
    language->setLocale(AppLocale::myanmar());
}
