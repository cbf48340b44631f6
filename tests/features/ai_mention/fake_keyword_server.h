#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class FakeBackend;

// The company's mention keywords on a FakeBackend, as the server keeps them: a store ordered
// by update time, the full list, the check (HTTP and the client event's reply on the user's
// private channel), delta pages with real cursors, and the administration list and form.
// Tests change `keywords` between calls, or register a route of their own over one of these
// (the route registered last wins).
class FakeKeywordServer : public QObject {
public:
    struct Keyword {
        QString id;
        QString name;
        QStringList words;
        // Absent: the row carries no "updated_at".
        std::optional<QString> updatedAt;
        bool removed = false;
    };

    explicit FakeKeywordServer(FakeBackend& backend, QObject* parent = nullptr);

    // Adds or renames a keyword, stamped with `updatedAt`.
    void put(const QString& id, const QString& name, const QString& updatedAt,
             QStringList words = {});
    void remove(const QString& id, const QString& updatedAt);
    // A fresh update time, later than any stamped before: "2030-01-01T00:00:01Z" and on.
    QString stamp();
    // The newest "updated_at" text, empty without one.
    QString latest() const;

    static QJsonObject rowJson(const Keyword& keyword);

    QList<Keyword> keywords;
    // The next check (either way) answers reset.
    bool resetNextCheck = false;
    // Off: client events get no reply.
    bool answerClientEvents = true;
    int nextId = 1000;

private:
    QJsonObject checkReply(const QString& since);
    FakeBackend& backend_;
    int stamps_ = 0;
};
