#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>

class FakeBackend;

// The core memories and announcements of every company, and each member's queue of
// announcements still to acknowledge (empty at start).
class DevCoreMemoryWorld : public QObject {
    Q_OBJECT
public:
    struct Author {
        QString id;
        QString name;
    };
    struct File {
        QString id;
        QString kind; // "image", "audio" or "file"
        QString name;
        // The server sends this file's address without a host.
        bool relative = false;
    };
    struct Memory {
        QString id;
        QString companyId;
        QString type; // "memory" or "announcement"
        QString title;
        QString content;
        QString status; // "draft" or "sent"
        QString audienceMode;
        QStringList systemRoles;
        QStringList userIds;
        QStringList departmentIds;
        QStringList uploadIds;
        QStringList tagIds;
        Author author;
        QList<File> attachments;
        QDateTime createdAt;
        QDateTime updatedAt;
        QDateTime sentAt;
        QDateTime scheduledAt;
        bool forceRead = false;
        bool deleted = false;
    };

    static DevCoreMemoryWorld& of(FakeBackend& backend);

    QList<Memory*> rowsOf(const QString& companyId);
    // A row that is not deleted, or null.
    Memory* find(const QString& companyId, const QString& id);
    // Takes the next id.
    Memory& add(Memory memory);
    QJsonObject json(const Memory& memory, const QString& host) const;
    // {"need_to_sync", "latest_updated_at"} of the company against `since`.
    QJsonObject check(const QString& companyId, const QDateTime& since);
    // The check reply pushed to every member whose current company it is.
    void announceCheck(const QString& companyId);
    // An announcement by Hnin Wai Phyo (104) put into every member's queue, with NewCompanyMemory
    // pushed to each; its id.
    QString publish(const QString& companyId, bool forced, bool longBody);
    // A forced announcement just released goes into the queue of every member of its audience,
    // the writer's too, with NewCompanyMemory pushed to each (the dev world keeps no departments
    // per member, so a role or department audience reaches every member of the company).
    void enqueueReleased(const Memory& memory);
    // A plain sent announcement by Hnin Wai Phyo, newest of the list, in no queue: asked for
    // between two page requests it makes the pages overlap. Its id.
    QString addListed(const QString& companyId);
    QStringList queueOf(const QString& userId) const;
    void markSeen(const QString& userId, const QString& memoryId);
    QJsonObject debugJson() const;

    // The member's announcement tags (every member of the dev world shares one set).
    struct Tag {
        QString id;
        QString name;
        QDateTime createdAt; // invalid: the reply leaves "created_at" out
    };
    QList<Tag>& tags() { return tags_; }
    QString nextTagId() { return QString::number(nextTagId_++); }

    // The next forced-queue request answers 500.
    bool failNextQueue = false;
    // The next GET "/announcements" answers 500.
    bool failNextList = false;

private:
    explicit DevCoreMemoryWorld(FakeBackend& backend);
    void seed();

    FakeBackend& backend_;
    QList<Memory> memories_;
    QHash<QString, QStringList> queues_;
    QList<std::pair<QString, QString>> seen_;
    int nextId_ = 7001;
    QList<Tag> tags_;
    int nextTagId_ = 913;
};
