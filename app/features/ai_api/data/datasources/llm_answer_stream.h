#pragma once

#include "base_repositories/api/server_sent_event_framer.h"
#include "features/ai_api/domain/entities/llm_stream_chunk.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

class BaseAPIService;

// The streamed answer of one question, read by pulling: the request goes out on the first
// next(), each next() gives the following chunk and none once the stream has ended. Every
// failure is one final `error` chunk; after cancel() (or once the handle is dropped) the
// request is aborted and next() gives none. Runs on the UI thread.
class LlmAnswerStream {
public:
    LlmAnswerStream(BaseAPIService& service, QString path, QJsonObject body);
    ~LlmAnswerStream();
    LlmAnswerStream(const LlmAnswerStream&) = delete;
    LlmAnswerStream& operator=(const LlmAnswerStream&) = delete;

    QCoro::Task<std::optional<LlmStreamChunk>> next();
    void cancel();

    const QJsonObject& body() const;

    // One framed event as a chunk; none for an event to skip. A member of the wrong type
    // throws JsonShapeError.
    static std::optional<LlmStreamChunk> parseSseEvent(const ServerSentEvent& event);

    struct State;

private:
    std::shared_ptr<State> state_;
};
