#pragma once

#include "api_harness.h"
#include "core/network/exception_handler.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// The JSON of tests/fixtures/conversation/conversation_remote/<name>; fails the test if unreadable.
QJsonValue remoteFixture(const QString& name);

// The harness's service with a message data source whose retry draws return their maximum.
struct MessageRemoteFixture {
    MessageRemoteFixture();

    ApiHarness h;
    MessageRemoteDataSourceImpl source;
};

// A call on the data source reduced to its outcome: the failure text, or none on success.
using RemoteCall = std::function<QCoro::Task<std::optional<QString>>(MessageRemoteDataSourceImpl&)>;

// Wraps any operation's task into a RemoteCall outcome.
template <class T> QCoro::Task<std::optional<QString>> remoteOutcome(QCoro::Task<Result<T>> task) {
    const Result<T> result = co_await task;
    co_return result.error();
}

// The query of a request as sorted (key, value) pairs, decoded.
QList<QPair<QString, QString>> sortedQuery(const FakeHttpRequest& request);

// The text of the MessageReplyFormatError a finished task raised, if it raised one.
template <class T> std::optional<QString> formatErrorOf(TaskResult<T>& result) {
    if (!result.isDone() || !result.hasFailed()) {
        return std::nullopt;
    }
    try {
        result.get();
    } catch (const MessageReplyFormatError& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return std::nullopt;
}
