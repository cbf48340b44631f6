#pragma once

#include "framework/async/time_source.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QObject;
class Ref;
class SocketCheckPort;

// Drives check-then-sync for one cached list: sends the check whisper on the user's private
// channel and, when it cannot be sent or no reply comes within 5 s, runs the list's HTTP
// recheck. While a check is being sent or awaits its reply, further checks are dropped.
// The reply itself goes to the list (through its check-result provider); the coordinator
// only stops its fallback on it.
//
// This base holds the common flow; each member fixes its log name and lines and its rules
// for a missing company or cursor.
class SocketCheckCoordinator : public std::enable_shared_from_this<SocketCheckCoordinator> {
public:
    static constexpr std::int64_t fallbackMs = 5000;

    // What happens when the current company id is empty, or no cursor is cached.
    enum class Missing {
        proceed, // company only: go on with the empty id
        returnQuietly,
        httpFallback, // run the HTTP recheck (with the no-cursor line for a missing cursor)
    };

    struct Config {
        QString logName;
        // "NoteSocketCheck: "; empty for members whose lines carry no tag.
        QString linePrefix;
        // Logged before the busy test when set.
        bool logsEntry = false;
        Missing withoutCompany = Missing::proceed;
        Missing withoutCursor = Missing::httpFallback;
        // Passed to the port's cachedSince.
        QString listKind;
    };

    virtual ~SocketCheckCoordinator();
    SocketCheckCoordinator(const SocketCheckCoordinator&) = delete;
    SocketCheckCoordinator& operator=(const SocketCheckCoordinator&) = delete;

    // Asks the server whether the list is stale (see the class comment). An exception while
    // reading the cursor or sending reaches the caller; no fallback runs for it.
    virtual QCoro::Task<void> requestCheck();
    // A reply arrived: stop the fallback.
    void onResultReceived();
    // Stops the fallback for good; later requests do nothing.
    void dispose();

    bool isInFlight() const { return inFlight_; }
    // The fallback timer is running (a whisper went out and awaits its reply).
    bool isAwaitingReply() const;
    int httpFallbackCount() const { return httpFallbacks_; }

protected:
    // `ref` is the coordinator's provider's reference; the coordinator uses it only until
    // dispose().
    SocketCheckCoordinator(Ref& ref, Config config, std::shared_ptr<SocketCheckPort> port);

    // The cursor to send; the default asks the port for `config.listKind`.
    virtual QCoro::Task<std::optional<QString>> readCursor(QString companyId);
    // The list's HTTP recheck; the default asks the port.
    virtual void runHttpFallback();
    // The fallback timer fired: log and run the HTTP fallback.
    virtual void onNoReply();

    // Counts and runs the HTTP fallback (nothing once disposed).
    void bumpHttpFallback();

    bool isBusy() const;
    void armFallback();
    void log(const QString& line) const;
    QString signedInUserId() const;
    QString currentCompanyId() const;

    Ref& ref() const { return *ref_; }
    SocketCheckPort& port() const { return *port_; }
    const Config& config() const { return config_; }
    bool isDisposed() const { return disposed_; }

    bool inFlight_ = false;

private:
    Ref* ref_;
    Config config_;
    std::shared_ptr<SocketCheckPort> port_;
    TimeSource& time_;
    std::unique_ptr<QObject> lifetime_;
    TimeSource::TimerId fallbackTimer_ = 0;
    int httpFallbacks_ = 0;
    bool disposed_ = false;
};
