#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class DevAccounts;
class FakeBackend;

// The work requests (tickets) of the dev backend and their comment threads. The first
// company's tickets are raised from its seeded templates ("tpl-1-1" and so on) when the world
// is first asked for; other companies start empty and fill as tickets are submitted. Times are
// relative to the moment the world was seeded. One lives per backend (a child of it).
class DevTicketWorld : public QObject {
    Q_OBJECT
public:
    struct Attachment {
        QString id;
        QString kind; // "image" or "file"
        QString fileName;
        qint64 size = 0;
        bool purged = false;
        QString url; // set for uploads; empty: served under /dev-files/tickets/
    };

    struct Approval {
        QString id;
        int stepNo = 0;
        QString name;
        bool skipped = false;
        QString skipReason;
        bool expense = false;
        QStringList approveOptions;
        QStringList rejectOptions;
        QStringList purchaseOptions;
        QJsonArray fields;
        QStringList approverIds; // who may decide the step
        QString verb;            // empty: not decided
        QString optionLabel;
        QString remark;
        QString actedById;
        QDateTime actedAt;
    };

    struct Ticket {
        QString id;
        QString companyId;
        QString trackingCode;
        QString title;
        QString description;
        QString status = QStringLiteral("in_review");
        QString boardStatus = QStringLiteral("pending");
        QString priority = QStringLiteral("medium");
        QDateTime dueDate;
        QString amount;
        QString currency;
        QString requesterId;
        bool externalRequester = false;
        QString departmentName;
        QString clientId;
        QString clientName;
        QString onBehalfOfId;
        QString assigneeId;
        QString templateId;
        QString templateName;
        QString kind;          // "internal" or "support"
        int currentStepNo = 0; // 0: none
        QDateTime movementStartedAt;
        QDateTime createdAt;
        QList<Approval> approvals;
        QJsonArray fields; // submitted: {"id", "key", "label", "type", "value"}
        QList<Attachment> attachments;
        QStringList handlerIds; // who works a support ticket once accepted
        QStringList taskAssigneeIds;
        int openTaskCount = 0;
        QJsonArray history;
        QJsonArray statusHistory;
        // The server refuses a board move of it ("work_request_not_direct_lane").
        bool refusesDirectMove = false;
    };

    struct Comment {
        QString id;
        QString parentId;
        QString authorId;
        QString content;
        bool deleted = false;
        int editCount = 0;
        QDateTime createdAt;
        QList<Attachment> attachments;
    };

    struct Thread {
        QList<Comment> comments; // in posting order; replies name their parent
        QJsonArray history;      // every edit and deletion of the thread, oldest first
    };

    struct Option {
        QString id;
        QString name;
    };

    static DevTicketWorld& of(FakeBackend& backend);

    DevAccounts& accounts() const { return accounts_; }

    // The tickets of a company, newest first (the first company's seeded on first use).
    QList<Ticket>& tickets(const QString& companyId);
    Ticket* ticket(const QString& companyId, const QString& id);
    bool removeTicket(const QString& companyId, const QString& id);
    Ticket& addTicket(Ticket ticket);
    QString nextTicketId();
    QString nextTrackingCode(const QString& companyId);
    QString nextCommentId() { return QStringLiteral("cmt-") + QString::number(nextCommentId_++); }
    QString nextEntryId() { return QStringLiteral("hist-") + QString::number(nextEntryId_++); }
    QDateTime seededAt() const { return seededAt_; }

    // A comment thread: kind "work-requests" or "tasks" and the record's id.
    Thread& thread(const QString& kind, const QString& recordId);

    // --- people and lookups ---
    QString personName(const QString& id) const;
    QJsonValue personProfile(const QString& id, const QString& host) const;
    QString positionOf(const QString& id) const;
    QList<Option> departmentsOf(const QString& id) const;
    QList<Option> departments() const;
    QStringList departmentMembers(const QString& departmentId) const;
    QList<Option> clients(const QString& companyId) const;
    QStringList clientUsers(const QString& clientId) const;
    QString companyOwnerId(const QString& companyId) const;
    // What a template raises: its name, kind, step approvers and options (the template world's
    // "tpl-<company>-<n>" seeds), or none for a template this world does not know.
    std::optional<Ticket> ticketFromTemplate(const QString& companyId,
                                             const QString& templateId) const;
    // The label and type of a template's field, for answers sent under "fields[<key>]"; the
    // key itself and "text" for a field this world does not know.
    std::pair<QString, QString> templateField(const QString& templateId, const QString& key) const;

    // --- wire forms, as `viewerId` sees them; `host` makes file addresses ---
    QJsonObject candidateJson(const QString& id, const QString& host) const;
    QJsonObject rowJson(const Ticket& ticket, const QString& host) const;
    QJsonObject detailJson(const Ticket& ticket, const QString& viewerId,
                           const QString& host) const;
    QJsonObject panelJson(const Ticket& ticket, const QString& viewerId, const QString& host) const;
    QJsonObject attachmentJson(const Attachment& attachment, const QString& host) const;
    QJsonArray threadJson(const Thread& thread, const QString& viewerId, const QString& host) const;
    QJsonObject commentJson(const Thread& thread, const Comment& comment, const QString& viewerId,
                            const QString& host) const;

    // --- rules the routes share ---
    bool isMyTurn(const Ticket& ticket, const QString& viewerId) const;
    bool canChangeStatus(const Ticket& ticket, const QString& viewerId) const;
    bool canCreateTask(const Ticket& ticket, const QString& viewerId) const;
    bool canEdit(const Ticket& ticket, const QString& viewerId) const;
    Approval* currentApproval(Ticket& ticket);
    // A status-history entry: board lanes and ticket statuses before and after (an empty
    // `fromBoard` leaves the from-lane out, as the first entry of a ticket has none).
    void addStatusChange(Ticket& ticket, const QString& actorId, const QString& fromBoard,
                         const QString& fromStatus, const QDateTime& at);
    void addHistory(Ticket& ticket, const QString& actorId, const QString& action,
                    const QDateTime& at, const QStringList& keys = {}, const QJsonValue& from = {},
                    const QJsonValue& to = {});

    // --- the ticket's moves; each answers an error key, or empty when it was done ---
    // A decision on the current step by `actorId`: approve advances to the next step (an
    // expense step within its limit is skipped), the last approval approves the request;
    // reject and revise stop it; accept takes a support ticket onto the board.
    QString decide(Ticket& ticket, const QString& actorId, const QString& verb,
                   const QString& option, const QString& remark, const QString& amount,
                   const QList<std::pair<QString, QString>>& answers, const QDateTime& at);
    QString move(Ticket& ticket, const QString& actorId, const QString& boardStatus,
                 const QDateTime& at);
    QString close(Ticket& ticket, const QString& actorId, const QDateTime& at);
    QString reopenTask(Ticket& ticket, const QString& actorId, const QDateTime& at);

    // The bytes behind a ticket or comment attachment served under /dev-files/tickets/.
    std::optional<std::pair<QByteArray, QByteArray>> fileBytes(const QString& attachmentId) const;
    QString newAttachmentId() { return QStringLiteral("tfile-") + QString::number(nextFileId_++); }
    void storeFile(const QString& id, const QByteArray& bytes, const QByteArray& type) {
        files_.insert(id, {bytes, type});
    }

    static QString isoText(const QDateTime& time);

private:
    DevTicketWorld(FakeBackend& backend, DevAccounts& accounts);
    void seedFirstCompany(const QString& companyId);
    void seedComments(const QString& companyId);
    // One old request ticket whose review shows the rare cases: a step with ten people, an
    // expense step nobody is named for (stranded), a long remark, a delta description with
    // mentions.
    void seedReviewShowcase(const QString& companyId);
    void seedSupportQueue(const QString& companyId);
    // The review desk: a ticket for each row of the review page's footer as the first user
    // sees it (raised, revised, at his step with a required field or open tasks, a support
    // ticket to accept, one whose task is done, one he moves, ones he makes tasks from). Older
    // than the rest but the showcase, so they move no one's rows.
    void seedReviewDesk(const QString& companyId);

    FakeBackend& backend_;
    DevAccounts& accounts_;
    QDateTime seededAt_;
    QMap<QString, QList<Ticket>> byCompany_;
    QHash<QString, Thread> threads_; // by kind + "/" + record id
    QHash<QString, std::pair<QByteArray, QByteArray>> files_;
    int nextTicketId_ = 1;
    int nextCommentId_ = 1;
    int nextEntryId_ = 1;
    int nextFileId_ = 1;
    QMap<QString, int> nextTracking_;
};
