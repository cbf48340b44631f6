#include "features/ai_api/data/datasources/llm_answer_stream.h"

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/http_request_error.h"
#include "core/network/exception_handler.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/company/domain/json_fields.h"

#include <QJsonDocument>
#include <QJsonParseError>

struct LlmAnswerStream::State {
    State(BaseAPIService& service, QString requestPath, QJsonObject requestBody)
        : repo(service), path(std::move(requestPath)), body(std::move(requestBody)),
          token(std::make_shared<CancelToken>()) {}

    void end() {
        ended = true;
        if (!token->isCancelled()) {
            token->cancel();
        }
        if (stream) {
            stream->cancel();
            stream.reset();
        }
    }

    BaseAPIRepo repo;
    QString path;
    QJsonObject body;
    std::shared_ptr<CancelToken> token;
    std::shared_ptr<HttpByteStream> stream;
    ServerSentEventFramer framer;
    QList<ServerSentEvent> events;
    qsizetype nextEvent = 0;
    qint64 bytesRead = 0;
    bool started = false;
    bool bodyEnded = false;
    bool ended = false;
    bool cancelled = false;
};

namespace {

// A refused status gives its fixed text: the reply body is a stream, never read for a
// message. A body that stops short, after the head came, is a connection fault.
QString llmStreamFailureText(const HttpRequestError& error, bool inBody) {
    if (error.kind() == HttpErrorKind::BadResponse && error.response()) {
        HttpResponse head = *error.response();
        head.data = QJsonValue();
        head.body.clear();
        const HttpRequestError refused(error.kind(), error.request(), error.message(),
                                       error.underlying(), head);
        return ExceptionHandler::handleException(refused);
    }
    if (inBody && error.kind() == HttpErrorKind::Unknown) {
        return QString::fromLatin1(ExceptionHandler::checkInternet);
    }
    return ExceptionHandler::handleException(error);
}

QCoro::Task<std::optional<LlmStreamChunk>>
pullLlmAnswerChunk(std::shared_ptr<LlmAnswerStream::State> state) {
    using State = LlmAnswerStream::State;
    State& s = *state;
    if (s.ended) {
        co_return std::nullopt;
    }
    try {
        if (!s.started) {
            s.started = true;
            QCoro::Task<HttpResponse> request = s.repo.postStream(s.path, s.token, s.body);
            const HttpResponse response = co_await request;
            if (s.cancelled) {
                s.end();
                co_return std::nullopt;
            }
            if (!response.stream) {
                s.end();
                co_return LlmStreamChunk::failure(
                    QString::fromLatin1(AiApiService::emptyResponseStream));
            }
            s.stream = response.stream;
        }
        while (true) {
            while (s.nextEvent < s.events.size()) {
                const ServerSentEvent event = s.events[s.nextEvent++];
                std::optional<LlmStreamChunk> chunk = LlmAnswerStream::parseSseEvent(event);
                if (!chunk) {
                    continue;
                }
                if (chunk->kind == LlmStreamEventKind::done) {
                    // Whatever follows the answer is not read.
                    s.end();
                }
                co_return chunk;
            }
            s.events.resize(0);
            s.nextEvent = 0;
            if (s.framer.failed()) {
                throw ServerSentEventDecodeError();
            }
            if (s.bodyEnded) {
                s.end();
                if (s.bytesRead == 0) {
                    co_return LlmStreamChunk::failure(
                        QString::fromLatin1(AiApiService::emptyResponseStream));
                }
                co_return std::nullopt;
            }
            const std::shared_ptr<HttpByteStream> body = s.stream;
            QCoro::Task<std::optional<QByteArray>> read = body->next();
            const std::optional<QByteArray> bytes = co_await read;
            if (s.cancelled) {
                s.end();
                co_return std::nullopt;
            }
            if (!bytes) {
                s.bodyEnded = true;
                s.framer.finish(s.events);
            } else {
                s.bytesRead += bytes->size();
                s.framer.feed(*bytes, s.events);
            }
        }
    } catch (const HttpRequestError& error) {
        const bool wasCancelled = s.cancelled;
        const bool inBody = s.stream != nullptr;
        s.end();
        if (wasCancelled) {
            co_return std::nullopt;
        }
        co_return LlmStreamChunk::failure(llmStreamFailureText(error, inBody));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const bool wasCancelled = s.cancelled;
        s.end();
        if (wasCancelled) {
            co_return std::nullopt;
        }
        co_return LlmStreamChunk::failure(ExceptionHandler::handleException(error));
    }
}

// A member that is absent or null gives none; one of another type fails the stream.
std::optional<QString> llmStreamText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        throw JsonShapeError(std::string("\"") + key + "\" is not text");
    }
    return value.toString();
}

std::optional<QJsonObject> llmStreamObject(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        throw JsonShapeError(std::string("\"") + key + "\" is not an object");
    }
    return value.toObject();
}

} // namespace

LlmAnswerStream::LlmAnswerStream(BaseAPIService& service, QString path, QJsonObject body)
    : state_(std::make_shared<State>(service, std::move(path), std::move(body))) {
}

LlmAnswerStream::~LlmAnswerStream() {
    cancel();
}

QCoro::Task<std::optional<LlmStreamChunk>> LlmAnswerStream::next() {
    QCoro::Task<std::optional<LlmStreamChunk>> pull = pullLlmAnswerChunk(state_);
    co_return co_await pull;
}

void LlmAnswerStream::cancel() {
    if (state_->ended) {
        return;
    }
    state_->cancelled = true;
    if (!state_->started) {
        state_->ended = true;
        return;
    }
    state_->token->cancel();
    if (state_->stream) {
        state_->stream->cancel();
    }
}

const QJsonObject& LlmAnswerStream::body() const {
    return state_->body;
}

std::optional<LlmStreamChunk> LlmAnswerStream::parseSseEvent(const ServerSentEvent& event) {
    const QByteArray data = event.data.trimmed();
    if (data.isEmpty() || !event.name) {
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject json = document.object();
    const QString& name = *event.name;
    LlmStreamChunk chunk;
    if (name == QLatin1String("meta")) {
        chunk.kind = LlmStreamEventKind::meta;
        const QJsonObject session = llmStreamObject(json, "session").value_or(QJsonObject());
        const QJsonObject question = llmStreamObject(json, "user_message").value_or(QJsonObject());
        chunk.sessionId = llmStreamText(session, "id");
        chunk.sessionTitle = llmStreamText(session, "title");
        chunk.userMessageId = llmStreamText(question, "id");
    } else if (name == QLatin1String("delta")) {
        chunk.kind = LlmStreamEventKind::delta;
        chunk.text = llmStreamText(json, "text").value_or(QString());
    } else if (name == QLatin1String("done")) {
        chunk.kind = LlmStreamEventKind::done;
        if (const std::optional<QJsonObject> message = llmStreamObject(json, "message")) {
            chunk.sessionId = llmStreamText(*message, "session_id");
            chunk.messageId = llmStreamText(*message, "id");
            chunk.content = llmStreamText(*message, "content");
            if (const std::optional<QString> created = llmStreamText(*message, "created_at")) {
                chunk.createdAt = json_fields::parseIsoDateTime(*created);
            }
            chunk.attachments =
                AttachmentModel::listFromJson(message->value(QStringLiteral("attachments")));
        }
    } else if (name == QLatin1String("error")) {
        chunk.kind = LlmStreamEventKind::error;
        for (const char* key : {"message", "error", "detail"}) {
            if (const std::optional<QString> text = llmStreamText(json, key)) {
                chunk.errorMessage = text;
                break;
            }
        }
    } else {
        return std::nullopt;
    }
    return chunk;
}
