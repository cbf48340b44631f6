/*
 * Posts a new note and turns the reply into a small record of what the server stored. A status
 * other than 200 or 201 gives a fixed failure message. Anything thrown on the way is caught and
 * returned as a failure too.
 */
#include "features/notes/data/repositories/note_repository.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kNoteRepositoryLogName = QStringLiteral("NoteRepository");

} // namespace

QCoro::Task<Result<CreatedNote>> NoteRepository::createNote(QString content, QStringList tagIds,
                                                            QString title) {
    try {
        const QJsonObject body{
            {QStringLiteral("title"), title.isEmpty() ? QJsonValue() : QJsonValue(title)},
            {QStringLiteral("context"), content},
            {QStringLiteral("tag_ids"), QJsonArray::fromStringList(tagIds)},
        };
        QCoro::Task<HttpResponse> request = post(QStringLiteral("/notes"), body);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{QString::fromLatin1(createFailedMessage)};
        }
        const QJsonObject data = response.data.toObject().value(QStringLiteral("data")).toObject();
        const QJsonValue id = data.value(QStringLiteral("id"));
        // The id may be a JSON number or a string. toString() on a number gives an empty string,
        // so 12 is converted through toInteger() to "12".
        CreatedNote note{id.isDouble() ? QString::number(id.toInteger()) : id.toString(),
                         data.value(QStringLiteral("title")).toString(),
                         data.value(QStringLiteral("context")).toString()};
        devLog(QStringLiteral("Note created: ") + note.id, kNoteRepositoryLogName);
        co_return Success<CreatedNote>{note};
    } catch (...) {
        // The exception travels along with its message, so the caller can still inspect it. A
        // handler may co_return but not co_await, so asynchronous work cannot be added here.
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}
