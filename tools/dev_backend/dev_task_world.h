#pragma once

#include "dev_ticket_world.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <optional>

class FakeBackend;
struct FakeHttpReply;
struct FakeHttpRequest;

// The tasks of Shwe Pyi (company 1): about 120 assigned to Aung Min Thu (user 1) and 60 he
// made for colleagues, over the five board lanes and the three statuses, some needing proof,
// some split into subtasks (two levels deep), some made for steps of request tickets, with
// attachments, change and status histories. One lives per backend (a child of it); the
// routes are in seed_task.cpp and the create of POST "/tasks" in seed_call_notes.cpp. Every
// write prints one "TASK …" line. The same seed gives the same tasks (ids, codes, owners);
// times are laid out around the moment of seeding.
class DevTaskWorld : public QObject {
    Q_OBJECT
public:
    static constexpr char companyId[] = "1";
    // Aung Min Thu, whose tasks these are.
    static constexpr char companyOwner[] = "1";
    static constexpr int perPage = 30;

    struct Person {
        QString id;
        QString name;
        QString position; // empty: none
    };

    struct Attachment {
        QString id;
        QString kind; // "image" or "file"
        QString fileName;
        qint64 size = 0;
        bool purged = false;
        QString uploadUrl; // set for files of the upload server; empty: served here
    };

    struct StatusChange {
        QString id;
        QString actorId;
        QString fromBoard; // empty: none
        QString toBoard;
        QString fromStatus; // empty: no change of status
        QString toStatus;
        QDateTime at;
    };

    struct HistoryEntry {
        QString id;
        QString action; // "created" or "edited"
        QString actorId;
        QStringList keys;
        QString from; // empty with `to`: none
        QString to;
        QDateTime at;
    };

    struct Task {
        QString id;
        QString trackingCode;
        QString title;
        QString description;
        QString status = QStringLiteral("open"); // open, completed, verified
        QString boardStatus = QStringLiteral("pending");
        QString priority = QStringLiteral("medium");
        QString assigneeId;
        QString createdBy;
        std::optional<QDateTime> dueAt;
        int round = 1;
        QString reopenRemark;
        QString rejectRemark;
        QString proofNote;
        bool requiresProof = false;
        QString parentId;
        QString projectName;
        QString ticketId; // the ticket world's; empty: not made for a ticket
        int stepNo = 0;
        QString source = QStringLiteral("standalone"); // standalone, work_request, subtask
        QString lane = QStringLiteral("internal");     // internal, external
        QString clientName;
        QString departmentName; // empty: none
        QList<Attachment> attachments;
        QList<StatusChange> statusHistory;
        QList<HistoryEntry> history;
        QDateTime createdAt;
        QDateTime updatedAt;
    };

    // A refusal of a write: the HTTP status and the server's error key.
    struct Refusal {
        int status = 422;
        QString key;
    };

    // A write's outcome: the changed task, or why not.
    struct Outcome {
        const Task* task = nullptr;
        std::optional<Refusal> refusal;
    };

    static DevTaskWorld& of(FakeBackend& backend);

    const QList<Task>& tasks() const { return tasks_; }
    const Task* task(const QString& id) const;
    const Person* person(const QString& id) const;
    // The people the seeded tasks are given to and made by (Shwe Pyi's roster).
    const QList<Person>& people() const { return people_; }

    // Whether `userId` may see the task: its assignee or its creator.
    bool visibleTo(const Task& task, const QString& userId) const;

    // GET "/tasks": the page the query asks for ("meta" included) as `userId` sees it.
    QJsonObject page(const QUrlQuery& query, const QString& userId, const QString& host) const;
    // The refusal of a list query with an unknown lane, priority, board lane or date.
    static std::optional<Refusal> checkQuery(const QUrlQuery& query);
    // GET "/tasks/summary": counts of the tasks assigned to `userId`, at the top level.
    QJsonObject summary(const QUrlQuery& query, const QString& userId) const;
    // A task as the server sends it, subtasks nested; `host` for the file addresses.
    QJsonObject taskJson(const Task& task, const QString& host) const;

    // --- writes (each prints one line) ---
    using Form = QList<QPair<QString, QString>>;
    // POST "/tasks": one task per "assignee_ids[i]" (the creator when none is given); the
    // first is answered.
    Outcome create(const Form& form, const QString& userId);
    // POST "/tasks/{id}": title, description, priority, assignee_id, due_date.
    Outcome edit(const QString& id, const Form& form, const QString& userId);
    Outcome changeStatus(const QString& id, const QString& lane,
                         const std::optional<QString>& remark, const QString& userId);
    Outcome complete(const QString& id, const QString& note, const QString& userId);
    Outcome forceComplete(const QString& id, const QString& userId);

    // The bytes of a file the seeded attachments point at (GET "/dev-files/tasks/{id}/{name}").
    std::optional<std::pair<QByteArray, QByteArray>> fileBytes(const QString& attachmentId) const;

    static QString isoText(const QDateTime& time);
    // The text fields of a write: multipart parts, else a urlencoded or JSON body, in order.
    static Form formOf(const FakeHttpRequest& request);
    // The reply to a write: `okStatus` with the task under "data", or the refusal.
    FakeHttpReply replyTo(const Outcome& outcome, const FakeHttpRequest& request,
                          int okStatus = 200) const;

private:
    explicit DevTaskWorld(FakeBackend& backend);
    void seed();
    void seedComments();
    Task& add(Task task);
    Task* find(const QString& id);
    QString nextStamp();
    QDateTime tick();
    void moveTo(Task& task, const QString& lane, const QString& status, const QString& actorId);
    QJsonObject personFields(const QString& prefix, const QString& id, const QString& host) const;
    // The ticket world's ticket of the first company, by id or by tracking code.
    DevTicketWorld::Ticket* ticket(const QString& id) const;
    DevTicketWorld::Ticket* ticketByCode(const QString& trackingCode) const;
    // Ties a task to a step of the ticket (the ticket lists its assignee among its tasks').
    void tieToTicket(Task& task, DevTicketWorld::Ticket& ticket, int stepNo) const;
    QList<const Task*> childrenOf(const QString& id) const;
    void print(const Task& task, const QString& what, const QString& userId) const;

    FakeBackend& backend_;
    QList<Task> tasks_;
    QHash<QString, qsizetype> index_;
    QList<Person> people_;
    QDateTime seededAt_;
    QDateTime lastTick_;
    int nextId_ = 5001;
    int nextCode_ = 1;
    int nextEntryId_ = 1;
    int nextAttachmentId_ = 1;
};
