#pragma once

#include "api_harness.h"
#include "recording_toasts.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "features/request_ticket/domain/entities/record_comment_thread.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class AppLocalizationsScope;
class AttachmentUploadNotifier;
class RecordCommentComposerNotifier;

// One ticket's comment thread against the fake backend on loopback: the thread, its history,
// posts and edits answered from fixtures (replaceable), a real upload queue, recorded toasts
// and a navigator window whose home page holds the views under test.
struct RecordCommentWorld {
    explicit RecordCommentWorld(const QString& threadFixture = QStringLiteral("panel_thread.json"),
                                int width = 1280);
    ~RecordCommentWorld();

    RecordCommentComposerNotifier& composer();
    AttachmentUploadNotifier& queue();
    // A file of the test's folder, staged through the queue and uploaded.
    void stageFile(const QString& name);
    // The fields of the last POST to `path`, in the order sent.
    QList<QPair<QString, QString>> sent(const QString& path) const;
    qsizetype requestsTo(const QString& path, const QByteArray& method = "GET") const;
    void place(QWidget* view, int width = 800);
    void useMyanmar();

    static QString threadPath() { return QStringLiteral("/work-requests/wr-1/comments"); }

    TestDirs dirs;
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer uploads{h.backend};
    RecordingToasts toasts;
    QJsonValue threadJson;
    QJsonValue historyJson;
    int postStatus = 201;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
    AppLocalizationsScope* language = nullptr;
    const RecordCommentThread thread{RecordCommentKind::workRequest, QStringLiteral("wr-1")};
};

QJsonValue commentsFixtureValue(const QString& name);
