#pragma once

#include "features/ask/domain/entities/ask_stream_chunk.h"

#include <QCoroTask>
#include <QJsonObject>

#include <memory>
#include <optional>

class BaseAPIService;
class ServerSentEventStream;

namespace ask {

// The answer to one question to the company assistant, read by pulling: the request goes
// out on the first next(), each next() gives the following chunk and none once the stream
// has ended. Every failure is one final `error` chunk; after a `done` nothing more is read.
// cancel() (or dropping the handle) aborts the request and delivers nothing more. Runs on
// the UI thread.
class AskAnswerStream {
public:
    static constexpr char askPath[] = "/message/ask";
    static constexpr char slugCannotBeEmpty[] = "Slug cannot be empty";

    // An empty slug sends nothing and gives one error chunk.
    AskAnswerStream(BaseAPIService& service, const QString& slug, QJsonObject body);
    ~AskAnswerStream();
    AskAnswerStream(const AskAnswerStream&) = delete;
    AskAnswerStream& operator=(const AskAnswerStream&) = delete;

    QCoro::Task<std::optional<AskStreamChunk>> next();
    void cancel();

    const QJsonObject& body() const { return body_; }

    struct State;

private:
    QJsonObject body_;
    std::shared_ptr<State> state_;
};

} // namespace ask
