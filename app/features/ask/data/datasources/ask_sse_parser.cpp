/*
 * Maps one named server event with a JSON body to a chunk whose kind decides which fields are
 * filled. Input that says nothing usable, such as blank data or an unknown name, gives none, and
 * the answer stream then goes on to the next event. A member of the wrong type throws instead,
 * which the stream turns into its final error. The parser keeps no state between events.
 */
#include "features/ask/data/datasources/ask_sse_parser.h"

#include "core/types/json_fields.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace ask {

namespace {

// Progress figures are taken only when they are numbers, truncated to whole numbers.
std::optional<int> askProgressNumber(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A number written as text, such as "3", gives none; 2.9 gives 2.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    return int(std::trunc(value.toDouble()));
}

} // namespace

std::optional<AskStreamChunk> AskSseParser::parseEvent(const std::optional<QString>& event,
                                                       const QByteArray& data) {
    const QByteArray trimmed = data.trimmed();
    if (trimmed.isEmpty() || !event) {
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    AskStreamChunk chunk;
    if (*event == QLatin1String("meta")) {
        chunk.kind = AskStreamEventKind::meta;
        // A missing object is read as an empty one, so its lookup finds nothing and the flat
        // member is tried. With both a session id "s1" and a flat "conversation_id" of "c1" the
        // result is "s1"; without the session it is "c1".
        const QJsonObject session =
            json_fields::strictObject(object, "session").value_or(QJsonObject());
        const QJsonObject question =
            json_fields::strictObject(object, "user_message").value_or(QJsonObject());
        chunk.conversationId = json_fields::firstText(session, {"id"});
        if (!chunk.conversationId) {
            chunk.conversationId = json_fields::firstText(object, {"conversation_id"});
        }
        chunk.questionMessageId = json_fields::firstText(question, {"id"});
        if (!chunk.questionMessageId) {
            chunk.questionMessageId = json_fields::firstText(object, {"question_message_id"});
        }
    } else if (*event == QLatin1String("progress")) {
        chunk.kind = AskStreamEventKind::progress;
        chunk.step = askProgressNumber(object, "step");
        chunk.total = askProgressNumber(object, "total");
        chunk.progressMessage = json_fields::lenientText(object, QLatin1String("message"));
    } else if (*event == QLatin1String("delta")) {
        // A delta with none of these members still gives a chunk, with empty text, and is not
        // passed over like an unknown event.
        chunk.kind = AskStreamEventKind::delta;
        chunk.text =
            json_fields::firstText(object, {"text", "content", "delta"}).value_or(QString());
    } else if (*event == QLatin1String("done")) {
        chunk.kind = AskStreamEventKind::done;
        // The chunk is a done even without this object, so the answer still ends; the fields below
        // are then not filled.
        if (const std::optional<QJsonObject> message =
                json_fields::strictObject(object, "message")) {
            chunk.conversationId =
                json_fields::firstText(*message, {"conversation_id", "session_id"});
            chunk.messageId = json_fields::firstText(*message, {"id"});
            chunk.content = json_fields::firstText(*message, {"message", "content", "text"});
            if (const std::optional<QString> created =
                    json_fields::firstText(*message, {"created_at"})) {
                chunk.createdAt = json_fields::parseIsoDateTime(*created);
            }
            // The whole object goes along beside the fields picked from it.
            chunk.message = *message;
        }
    } else if (*event == QLatin1String("error")) {
        // An error the server reports is an ordinary chunk here; exceptions are left to members of
        // the wrong type.
        chunk.kind = AskStreamEventKind::error;
        chunk.errorMessage = json_fields::lenientText(object, QLatin1String("message"));
    } else {
        return std::nullopt;
    }
    return chunk;
}

} // namespace ask
