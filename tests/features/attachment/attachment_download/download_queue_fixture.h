/*
 * Gives each test a download queue that it can drive step by step. SetUp builds the database, both
 * repositories and a deferred route, while the queue waits for makeQueue, so a test can prepare
 * rows or files beforehand. A request to a held URL parks its responder under the file's name
 * until release answers it. The states the queue reports to its listener are gathered in arrival
 * order for later checks.
 */
#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"
#include "features/attachment/data/db/downloaded_attachments_dao.h"
#include "features/attachment/data/repositories/attachment_repository_impl.h"
#include "features/attachment/data/repositories/downloaded_attachment_repository_impl.h"
#include "features/attachment/data/services/attachment_download_queue_impl.h"

#include "api_harness.h"
#include "fake_http_responder.h"
#include "ranged_file_server.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>

#include <gtest/gtest.h>

// The real queue over the real data source against the fake backend, a real database
// file and the real save into the downloads tree of the test's own home.
class DownloadQueueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
        // The two null arguments leave out the callbacks that recognise a private file and name
        // its public copy, so these records work with the saved path alone.
        records = std::make_shared<DownloadedAttachmentRepositoryImpl>(
            database->downloadedAttachmentsDao(), nullptr, nullptr);
        attachments = std::make_shared<AttachmentRepositoryImpl>(
            std::make_shared<AttachmentRemoteDataSourceImpl>(*api.service));
        // Only the path is set here and no folder is made; until one exists, partialFiles returns
        // an empty list.
        tempFolder = dirs.filePath(QStringLiteral("private/attachment_downloads"));
        // Held files answer only when the test releases them.
        api.backend.onDeferred("GET", QStringLiteral("/held/{name}"),
                               [this](const FakeHttpRequest& request, FakeHttpResponder* r) {
                                   // The name is the key, so two open requests for the same name
                                   // would leave just the later responder in the hash, while
                                   // requestOrder lists both.
                                   held.insert(request.param("name"), r);
                                   requestOrder.append(request.param("name"));
                               });
    }
    void TearDown() override {
        // A test that works on the records alone never calls makeQueue, so the pointer may be null
        // here.
        if (queue) {
            queue->dispose();
        }
    }

    void makeQueue() {
        queue = std::make_shared<AttachmentDownloadQueueImpl>(attachments, records, tempFolder,
                                                              api.time);
        queue->setStateListener(
            [this](const AttachmentDownloadQueueState& state) { states.append(state); });
    }

    static AttachmentDownloadJob job(const QString& id, const QString& url,
                                     AttachmentDownloadKind kind) {
        return AttachmentDownloadJob{.attachmentId = id,
                                     .fileUrl = url,
                                     .displayName = QStringLiteral("file ") + id,
                                     .extension = QStringLiteral("pdf"),
                                     .kind = kind};
    }
    QString heldUrl(const QString& name) const { return api.url(QStringLiteral("/held/") + name); }
    // The caller holds the pending result, so a test can start several downloads and inspect each
    // one later instead of waiting for the first to finish.
    std::unique_ptr<TaskResult<bool>> enqueue(const QString& id, const QString& url,
                                              AttachmentDownloadKind kind) {
        return std::make_unique<TaskResult<bool>>(queue->enqueue(job(id, url, kind)));
    }
    // Taking the responder out of the hash means each held request is answered once; a second
    // release of the same name fails the assertion. The assertion also fails when the request has
    // not arrived yet or its responder has already been destroyed.
    void release(const QString& name, const QByteArray& body = QByteArray("payload")) {
        QPointer<FakeHttpResponder> responder = held.take(name);
        ASSERT_TRUE(responder);
        responder->send(FakeHttpReply::bytes(200, body).withHeader("ETag", "\"held\""));
    }
    QStringList partialFiles() const {
        return QDir(tempFolder).entryList({QStringLiteral("*.part")}, QDir::Files);
    }
    // The lookup has two layers: the outer one is empty when the task gave no value, the inner one
    // when there is no row. Both come back as nullopt.
    std::optional<QString> recordedPath(const QString& id) {
        auto found = runTask(database->downloadedAttachmentsDao().findByAttachmentId(id));
        return found && *found ? std::optional<QString>((*found)->filePath) : std::nullopt;
    }

    // Members are destroyed from the bottom up, so the fixture lets go of the queue before the
    // database and the harness, and the temporary folder goes last.
    TestDirs dirs;
    ApiHarness api;
    RangedFileServer files;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<DownloadedAttachmentRepositoryImpl> records;
    std::shared_ptr<AttachmentRepositoryImpl> attachments;
    QString tempFolder;
    std::shared_ptr<AttachmentDownloadQueueImpl> queue;
    QList<AttachmentDownloadQueueState> states;
    QHash<QString, QPointer<FakeHttpResponder>> held;
    QStringList requestOrder;
};
