/*
 * Answers repository calls without a server or a store: calls that return a Result fail with one
 * shared Failure, except getById, which searches the list given at construction. Cache writes do
 * nothing and the cached time is reported as absent. Subclasses override just the calls their
 * pages need and inherit the failures for the rest.
 */
#pragma once

#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"

#include <QList>

// A meeting-minute repository for the pictures: nothing is served and nothing is cached unless
// a module overrides it; `minutes` are served by id.
class ShotMeetingMinuteRepository : public MeetingMinuteRepository {
public:
    // With the default empty list, getById fails for every id too.
    explicit ShotMeetingMinuteRepository(QList<MeetingMinute> minutes = {})
        : minutes_(std::move(minutes)) {}

    QCoro::Task<Result<MeetingMinutePage>> getMinutes(int, MeetingMinuteQuery) override {
        co_return notInTheShots();
    }
    QCoro::Task<Result<MeetingMinuteCheckResult>> checkMinutes(std::optional<QDateTime>) override {
        co_return notInTheShots();
    }
    QCoro::Task<Result<MeetingMinute>> getById(QString id) override {
        // The first match wins if ids repeat, and an unknown id gives the failure, not an empty
        // minute.
        for (const MeetingMinute& minute : minutes_) {
            if (minute.id == id) {
                co_return Success<MeetingMinute>{minute};
            }
        }
        co_return notInTheShots();
    }
    QCoro::Task<Result<>> saveTranscript(QString, qint64, QString) override {
        co_return notInTheShots();
    }
    QCoro::Task<Result<>> summarize(QString, std::optional<QString>) override {
        co_return notInTheShots();
    }
    QCoro::Task<Result<>> saveSummary(QString, QString) override { co_return notInTheShots(); }
    QCoro::Task<Result<>> editSummary(QString, QString) override { co_return notInTheShots(); }
    QCoro::Task<Result<QList<MeetingMinuteTemplate>>> getTemplates() override {
        co_return notInTheShots();
    }
    QCoro::Task<Result<QString>> getMemberNote(QString, QString) override {
        co_return notInTheShots();
    }
    QCoro::Task<Result<QList<MeetingMinute>>> getMinutesInRange(QDate, QDate) override {
        co_return notInTheShots();
    }
    // A plain function, unlike its neighbours, so the answer is there when the call returns.
    Result<bool> sendMeetingMinuteCheck(const QString&, const QString&) override {
        return notInTheShots();
    }
    QCoro::Task<void> cacheMinutes(QString, QList<MeetingMinute>) override { co_return; }
    QCoro::Task<void> deleteCachedMinute(QString, QString) override { co_return; }
    QCoro::Task<std::optional<QString>> getCachedMinuteSince(QString) override {
        co_return std::nullopt;
    }

protected:
    // Returns a bare Failure, which converts to whichever Result type the caller declares, so one
    // helper serves them all.
    static Failure notInTheShots() { return Failure{QStringLiteral("not in the shots")}; }

    QList<MeetingMinute> minutes_;
};
