#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Tolerant readers of the server's replies. Endpoints disagree on the shape
// (bare lists, `data` envelopes, paginators nested in `data`, paging figures
// at the top level); these accept all of them and never throw.
class ApiEnvelope {
public:
    // The rows of a list reply; an empty list (logged) for an unexpected shape.
    static QJsonArray rows(const QJsonValue& body);
    // The rows of a list a screen starts from, where an unreadable reply must not pass
    // for an empty list: the shapes `rows` takes, and a map without "data" as no rows;
    // nothing for anything else (text that did not decode, a null or scalar "data").
    static std::optional<QJsonArray> listRows(const QJsonValue& body);
    // One object of a reply: body[key] when it is an object, the body itself
    // when it has no such key, otherwise nothing.
    static std::optional<QJsonObject> object(const QJsonValue& body,
                                             const QString& key = QStringLiteral("data"));
    // The paging figures; an empty object when there are none.
    static QJsonObject meta(const QJsonValue& body);
    // The server's message when it is a text.
    static std::optional<QString> message(const QJsonValue& body);

    // What bounding a list reply took out of it.
    struct Trimmed {
        qsizetype rowsDropped = 0;
        qsizetype labelsShortened = 0;
        bool any() const { return rowsDropped > 0 || labelsShortened > 0; }
    };
    // Keeps at most `maxRows` rows of a list reply (the shapes rows() reads) and shortens the
    // labels in them (isLabelKey) to `maxLabelChars`, at any depth. Other texts (a message's
    // body, notes, transcripts) are kept whole: they are stored and edited as they came.
    // Anything that is not a list reply stays as it is.
    static Trimmed bound(QJsonValue& body, qsizetype maxRows, qsizetype maxLabelChars);
    // Keys of one-line texts that screens show in a row: "name", "title", "email",
    // "username" and every "..._name".
    static bool isLabelKey(QStringView key);

    // Integer reading shared by the paging types: integers as they are, other
    // numbers truncated towards zero, decimal texts parsed, anything else nothing.
    static std::optional<qint64> readInt(const QJsonValue& value);
};
