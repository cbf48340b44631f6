/*
 * Provides the ground for tests of transcript drafts: a temporary database file, a recordings
 * folder, a switchable session and helpers for WAV bytes and draft rows. The fixture opens the
 * database once per test, and makeContainer builds provider containers on top of it, so drafts
 * survive a change of container as they would a logout. Containers run on the fixture's virtual
 * time, whereas waiting for database work spins the event loop in real time.
 */
#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "dev_log_capture.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/data/db/transcript_drafts_dao.h"
#include "features/meeting_minute/presentation/providers/transcript_draft_providers.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "test_dirs.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Spins the event loop (real time, bounded) until `done` holds.
inline bool spinDraftUntil(const std::function<bool()>& done, int maxWaitMs = 10000) {
    // The condition is tested before the clock, so one that already holds returns true without
    // running an event. A timeout returns false and fails nothing by itself; the caller has to
    // check the result.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > maxWaitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A session whose sign-in the test switches.
class DraftTestSession final : public SessionNotifier {
public:
    explicit DraftTestSession(bool signedIn) : signedIn_(signedIn) {}
    static SessionState stateFor(bool signedIn) {
        SessionState session;
        if (signedIn) {
            session.token = QStringLiteral("draft-token");
            session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
        }
        return session;
    }
    // Changes the published state only. The constructor's flag stays as it was, so a rebuild of
    // the notifier goes back to the initial sign-in.
    void signIn(bool signedIn) { setState(stateFor(signedIn)); }

protected:
    SessionState build(Ref&) override { return stateFor(signedIn_); }

private:
    bool signedIn_;
};

// A canonical 44-byte PCM header with the given size fields, then `dataBytes` of samples.
inline QByteArray draftWav(qint64 dataBytes, quint32 riffSize = 0, quint32 dataSize = 0) {
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes are needed for the tags, because streaming a char pointer would put a length in
    // front of the text.
    out.writeRawData("RIFF", 4);
    out << riffSize;
    out.writeRawData("WAVEfmt ", 8);
    // A 16-byte format block: PCM, one channel, 8000 samples a second, 8000 x 2 = 16000 bytes a
    // second, 2 bytes a frame, 16 bits a sample. The header adds up to 12 + 24 + 8 = 44 bytes.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    wav.append(QByteArray(int(dataBytes), '\x11'));
    return wav;
}

// The folder has to exist already. A failed open and a short write both return false.
inline bool writeDraftFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file give the same result.
inline QByteArray readDraftFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Real folders, a real database file, a session that can be signed in and out, and the
// process-wide offer flag cleared.
class DraftFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TranscriptDraftRestoreNotifier::resetOfferedForTests();
        db = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));
        recordings = dirs.filePath("meeting_recordings");
        QDir().mkpath(recordings);
    }
    void TearDown() override {
        if (container) {
            container->dispose();
        }
        for (const std::unique_ptr<ProviderContainer>& old : retired) {
            old->dispose();
        }
        TranscriptDraftRestoreNotifier::resetOfferedForTests();
    }

    // A new container, as a logout or sign-in brings; the old one is disposed at the end, so
    // views can move off it first.
    ProviderContainer& makeContainer(bool signedIn, std::vector<ProviderOverride> extra = {}) {
        // The old container moves to the retired list without being disposed. Only the pointer
        // moves, so references returned by earlier calls stay valid until TearDown.
        if (container) {
            retired.push_back(std::move(container));
        }
        const QString folder = recordings;
        std::vector<ProviderOverride> overrides{
            appDatabaseProvider.overrideWithValue(db),
            sessionProvider.overrideWith(
                [signedIn] { return std::make_unique<DraftTestSession>(signedIn); }),
            liveRecordingDirectoryProvider.overrideWithValue(
                [folder]() -> QCoro::Task<QString> { co_return folder; }),
        };
        for (ProviderOverride& o : extra) {
            overrides.push_back(std::move(o));
        }
        container = std::make_unique<ProviderContainer>(std::move(overrides), &time);
        return *container;
    }

    void insertDraft(const QString& id, const QString& transcript, const QString& audioPath,
                     const QDateTime& updatedAt, const QString& minuteId = QStringLiteral("m1")) {
        TranscriptDraftsCompanion row{.id = id,
                                      .eventId = QStringLiteral("e-") + id,
                                      .meetingMinuteId = minuteId,
                                      .transcript = transcript,
                                      .recordingSeconds = 42,
                                      .audioPath = audioPath,
                                      .createdAt = updatedAt,
                                      .updatedAt = updatedAt};
        // A failed assertion leaves only this helper; the calling test goes on unless it checks
        // for fatal failures.
        ASSERT_TRUE(runTask(db->transcriptDraftsDao().insert(row), 10000));
    }
    int draftCount() {
        auto counted = runTask(db->run([](SQLite::Database& raw) {
            return raw.execAndGet("SELECT COUNT(*) FROM transcript_drafts").getInt();
        }),
                               10000);
        // -1 stands for a query that gave no result, so a failure cannot pass for an empty table.
        return counted ? *counted : -1;
    }

    DevLogCapture log;
    TestDirs dirs;
    VirtualTimeSource time;
    // Declared ahead of the containers, so they are destroyed before the fixture lets go of the
    // database.
    std::shared_ptr<AppDatabase> db;
    QString recordings;
    std::unique_ptr<ProviderContainer> container;
    std::vector<std::unique_ptr<ProviderContainer>> retired;
};
