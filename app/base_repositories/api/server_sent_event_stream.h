#pragma once

#include "base_repositories/api/server_sent_event_framer.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

class BaseAPIService;

// The framed events of one streamed POST, read by pulling: the request goes out on the first
// next(), each next() gives the following event, then one `end` (or one `failure` with the
// text the user sees) and `end` ever after. cancel() (or dropping the handle) aborts the
// request; next() then gives `end` without a failure. finish() ends it after the caller has
// read what it wanted. Runs on the UI thread.
//
// `endEvents` names the events after which the body may end (an answer's end, its failure).
// With them, a body that ends before one came was cut off and gives one `failure` with the
// connection fault's text: a chunked body closed between two pieces can read as complete.
class ServerSentEventStream {
public:
    static constexpr char emptyResponseStream[] = "Empty response stream";

    struct Item {
        enum class Kind { event, end, failure };
        Kind kind = Kind::end;
        ServerSentEvent event;
        QString failureText;
    };

    ServerSentEventStream(BaseAPIService& service, QString path, QJsonObject body,
                          QStringList endEvents = {});
    ~ServerSentEventStream();
    ServerSentEventStream(const ServerSentEventStream&) = delete;
    ServerSentEventStream& operator=(const ServerSentEventStream&) = delete;

    QCoro::Task<Item> next();
    // The listener went away: the request is aborted and no failure is reported.
    void cancel();
    // The caller has read enough (an answer's end, or an event it cannot read): aborts the
    // request like cancel().
    void finish();

    const QJsonObject& body() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};
