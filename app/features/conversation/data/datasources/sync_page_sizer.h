#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <exception>

class TimeSource;

// How many messages one sync page of a conversation asks for. After the server timed out
// on a conversation's page, that conversation asks for fewer for a while, so a slow
// server can still answer. UI thread only.
class SyncPageSizer {
public:
    static constexpr int defaultLimit = 100;
    static constexpr int minimumLimit = 15;
    static constexpr qint64 holdSeconds = 600;

    explicit SyncPageSizer(TimeSource& time);

    int limitFor(const QString& slug);
    // Told of every failed sync-page request; only the HTTP client's receive time-out
    // shrinks the page.
    void reportFailure(const QString& slug, std::exception_ptr error);
    // Conversations with a shrink record, expired or not (for diagnostics and tests).
    qsizetype recordCount() const { return shrinks_.size(); }

private:
    struct Shrink {
        int limit = defaultLimit;
        QDateTime until;
    };

    // The slug's shrink while its hold lasts; an expired one is dropped here.
    const Shrink* activeShrink(const QString& slug);

    TimeSource& time_;
    QHash<QString, Shrink> shrinks_;
};
