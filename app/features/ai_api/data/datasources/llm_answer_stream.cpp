#include "features/ai_api/data/datasources/llm_answer_stream.h"

#include "base_repositories/api/server_sent_event_stream.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "features/ai_api/data/datasources/ai_api_service.h"

#include <QJsonDocument>
#include <QJsonParseError>

struct LlmAnswerStream::State {
    // An answer ends with its "done" (or its failure): a body that stops before was cut.
    State(BaseAPIService& service, QString path, QJsonObject body)
        : events(service, std::move(path), std::move(body),
                 {QStringLiteral("done"), QStringLiteral("error")}) {}

    ServerSentEventStream events;
};

namespace {

QCoro::Task<std::optional<LlmStreamChunk>>
pullLlmAnswerChunk(std::shared_ptr<LlmAnswerStream::State> state) {
    while (true) {
        QCoro::Task<ServerSentEventStream::Item> pull = state->events.next();
        const ServerSentEventStream::Item item = co_await pull;
        switch (item.kind) {
        case ServerSentEventStream::Item::Kind::end:
            co_return std::nullopt;
        case ServerSentEventStream::Item::Kind::failure:
            co_return LlmStreamChunk::failure(item.failureText);
        case ServerSentEventStream::Item::Kind::event:
            break;
        }
        std::optional<LlmStreamChunk> chunk;
        try {
            chunk = LlmAnswerStream::parseSseEvent(item.event);
        } catch (...) {
            state->events.finish();
            co_return LlmStreamChunk::failure(
                ExceptionHandler::handleException(std::current_exception()));
        }
        if (!chunk) {
            continue;
        }
        if (chunk->kind == LlmStreamEventKind::done) {
            // Whatever follows the answer is not read.
            state->events.finish();
        }
        co_return chunk;
    }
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
    state_->events.cancel();
}

const QJsonObject& LlmAnswerStream::body() const {
    return state_->events.body();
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
        const QJsonObject session =
            json_fields::strictObject(json, QLatin1String("session")).value_or(QJsonObject());
        const QJsonObject question =
            json_fields::strictObject(json, QLatin1String("user_message")).value_or(QJsonObject());
        chunk.sessionId = json_fields::strictText(session, QLatin1String("id"));
        chunk.sessionTitle = json_fields::strictText(session, QLatin1String("title"));
        chunk.userMessageId = json_fields::strictText(question, QLatin1String("id"));
    } else if (name == QLatin1String("delta")) {
        chunk.kind = LlmStreamEventKind::delta;
        chunk.text = json_fields::strictText(json, QLatin1String("text")).value_or(QString());
    } else if (name == QLatin1String("done")) {
        chunk.kind = LlmStreamEventKind::done;
        if (const std::optional<QJsonObject> message =
                json_fields::strictObject(json, QLatin1String("message"))) {
            chunk.sessionId = json_fields::strictText(*message, QLatin1String("session_id"));
            chunk.messageId = json_fields::strictText(*message, QLatin1String("id"));
            chunk.content = json_fields::strictText(*message, QLatin1String("content"));
            if (const std::optional<QString> created =
                    json_fields::strictText(*message, QLatin1String("created_at"))) {
                chunk.createdAt = json_fields::parseIsoDateTime(*created);
            }
            chunk.attachments =
                AttachmentModel::listFromJson(message->value(QStringLiteral("attachments")));
        }
    } else if (name == QLatin1String("error")) {
        chunk.kind = LlmStreamEventKind::error;
        for (const char* key : {"message", "error", "detail"}) {
            if (const std::optional<QString> text =
                    json_fields::strictText(json, QLatin1String(key))) {
                chunk.errorMessage = text;
                break;
            }
        }
    } else {
        return std::nullopt;
    }
    return chunk;
}
