#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"
#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "features/request_ticket/presentation/providers/request_ticket_attachment_intake.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Which form: one per key. `requestId` is the ticket being edited or resubmitted, none for a
// new ticket; layout and template are those of the option the page was opened with.
struct RequestTicketFormKey {
    bool isResubmit = false;
    RequestTicketLayout layout = RequestTicketLayout::standard;
    std::optional<QString> requestId;
    QString templateId;

    bool operator==(const RequestTicketFormKey&) const = default;
};

inline size_t qHash(const RequestTicketFormKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.isResubmit, int(key.layout), key.requestId.value_or(QString()),
                      key.requestId.has_value(), key.templateId);
}

// What the form was seeded with from an existing ticket; changes are told against it.
struct RequestTicketFormBaseline {
    QString title;
    QString description;
    RequestTicketPriority priority = RequestTicketPriority::normal;
    std::optional<QDateTime> dueAt;
    QString amount;
    RequestTicketAnswers answers;

    bool operator==(const RequestTicketFormBaseline&) const = default;
};

struct RequestTicketFormState {
    QString title;
    QString description;
    RequestTicketPriority priority = RequestTicketPriority::normal;
    // Local time; the picker gives the start of the chosen day.
    std::optional<QDateTime> dueAt;
    // As typed, never parsed.
    QString amount;
    RequestTicketAnswers answers;
    // The form's upload queue, mirrored.
    QList<UploadedFile> attachments;
    bool isSubmitting = false;
    // A message or error key, until the page has shown it.
    std::optional<QString> error;
    std::optional<QString> submittedId;
    std::optional<QString> submittedTrackingCode;
    std::optional<RequestTicketFormBaseline> baseline;
    std::optional<QString> departmentId;
    std::optional<QString> assigneeId;
    std::optional<QString> clientId;
    std::optional<QString> onBehalfOfUserId;
    std::optional<QString> projectId;
    QString relatedTrackingCode;

    // The parts a copy replaces; everything not given is kept except `error`, which is
    // dropped unless given. A clear flag wins over a value given beside it. Department and
    // client have none: once chosen they are only replaced.
    struct Changes {
        std::optional<QString> title;
        std::optional<QString> description;
        std::optional<RequestTicketPriority> priority;
        std::optional<QDateTime> dueAt;
        std::optional<QString> amount;
        std::optional<RequestTicketAnswers> answers;
        std::optional<QList<UploadedFile>> attachments;
        std::optional<bool> isSubmitting;
        std::optional<QString> error;
        std::optional<QString> submittedId;
        std::optional<QString> submittedTrackingCode;
        std::optional<RequestTicketFormBaseline> baseline;
        std::optional<QString> departmentId;
        std::optional<QString> assigneeId;
        std::optional<QString> clientId;
        std::optional<QString> onBehalfOfUserId;
        std::optional<QString> projectId;
        std::optional<QString> relatedTrackingCode;
        bool clearDueAt = false;
        bool clearAssigneeId = false;
        bool clearOnBehalfOfUserId = false;
        bool clearProjectId = false;
    };
    RequestTicketFormState copyWith(const Changes& changes) const;

    // The empty answer for a key without one.
    RequestTicketAnswer answerOf(const QString& key) const;
    // Always true without a baseline. Priority by its wire class (normal and scheduled are
    // one), texts trimmed, answers by their wire values; attachments and the default-layout
    // choices never count.
    bool hasChanges() const;
    // The due date falls on a local day before `today`.
    bool isDueAtPast(const QDate& today) const;
    // A past due date blocks sending unless it is the seeded one left alone.
    bool hasPastDueAt(const QDate& today) const;
    // Anything a person would miss if the form were thrown away.
    bool hasDraft() const;

    bool operator==(const RequestTicketFormState&) const = default;
};

// Two answer maps send the same: every key's wire value equal, a missing one counting as "".
bool sameRequestTicketAnswers(const RequestTicketAnswers& a, const RequestTicketAnswers& b);

// What the form page hands back to the flow that opened it for a new ticket.
struct RequestTicketRaised {
    QString id;
    bool operator==(const RequestTicketRaised&) const = default;
};
struct RequestTicketTemplateChanged {
    RequestTicketTemplateOption option;
    bool operator==(const RequestTicketTemplateChanged&) const = default;
};
using RequestTicketFormOutcome = std::variant<RequestTicketRaised, RequestTicketTemplateChanged>;

// One open ticket form: new, edit or resubmit. Its attachments go through its own upload
// queue (scope "work_request_submit", the ticket or else the template), which it follows
// from build on and keeps alive.
class RequestTicketFormNotifier : public Notifier<RequestTicketFormState> {
public:
    static constexpr char logName[] = "RequestTicketFormNotifier";
    static constexpr char uploadScope[] = "work_request_submit";

    explicit RequestTicketFormNotifier(const RequestTicketFormKey& key) : key_(key) {}

    const RequestTicketFormKey& key() const { return key_; }
    AttachmentUploadKey uploadKey() const;

    // Once: a second call does nothing.
    void seedFromDetail(const WorkRequestDetail& detail);
    void setTitle(const QString& text);
    void setDescription(const QString& text);
    void setAmount(const QString& text);
    void setRelatedTrackingCode(const QString& text);
    void setPriority(RequestTicketPriority priority);
    void setDueAt(const std::optional<QDateTime>& dueAt);
    // Another client drops the chosen user; the same one changes nothing.
    void setClient(const QString& clientId);
    void setOnBehalfOf(const QString& userId);
    void setProject(const std::optional<QString>& projectId);
    // Another department drops the chosen assignee; the same one changes nothing.
    void setDepartment(const QString& departmentId);
    void setAssignee(const QString& userId);
    void setAnswerText(const QString& key, const QString& text);
    // Takes the option out when ticked, else adds it last.
    void toggleAnswerChoice(const QString& key, const QString& option);
    void clearError();
    void reportAttachmentError();
    // Create, update or resubmit by the key. A success bumps the ticket lists even when the
    // form has gone meanwhile.
    QCoro::Task<void> submit();

    RequestTicketAttachmentIntake& intake() { return *intake_; }

protected:
    RequestTicketFormState build(Ref& ref) override;

private:
    void change(const RequestTicketFormState::Changes& changes);

    RequestTicketFormKey key_;
    std::optional<RequestTicketAttachmentIntake> intake_;
};

extern const NotifierProviderFamily<RequestTicketFormNotifier, RequestTicketFormKey>
    requestTicketFormNotifierProvider;

// Whether the form may be sent now. It follows only the values its rules read (and the
// template's fields), so a change of client or related code does not recompute it.
extern const ProviderFamily<bool, RequestTicketFormKey> requestTicketCanSubmitProvider;

// The submit rule itself: `fields` none while the template's fields load or after they
// failed.
bool requestTicketCanSubmit(const RequestTicketFormKey& key, const RequestTicketFormState& form,
                            const std::optional<QList<RequestTicketField>>& fields,
                            const QDate& today);
