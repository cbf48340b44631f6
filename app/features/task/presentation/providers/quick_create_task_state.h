#pragma once

#include "features/member/domain/entities/company_member.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct QuickCreateTaskStateChanges;

// What the quick-create controls of one task scope show and send.
struct QuickCreateTaskState {
    bool isExpanded = false;
    // As typed, untrimmed.
    QString title;
    // The wire form: every mention written as its token.
    QString description;
    std::optional<RequestTicketPriority> priority;
    // Local time; without a chosen time it falls at 23:59.
    std::optional<QDateTime> dueAt;
    bool hasDueTime = false;
    // In the order they were added.
    QList<CompanyMember> assignees;
    bool isSubmitting = false;
    // Shown once by the host: "select_due_date", "due_time_passed" or a failure message.
    std::optional<QString> error;

    // Absent fields keep their value; a clear flag wins over a value given with it.
    QuickCreateTaskState copyWith(const QuickCreateTaskStateChanges& changes) const;

    // A title and a description with more than blanks, nothing running, and a due date
    // when the priority is scheduled.
    bool canSubmit() const;

    bool operator==(const QuickCreateTaskState&) const = default;
};

struct QuickCreateTaskStateChanges {
    std::optional<bool> isExpanded;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<RequestTicketPriority> priority;
    std::optional<QDateTime> dueAt;
    std::optional<bool> hasDueTime;
    std::optional<QList<CompanyMember>> assignees;
    std::optional<bool> isSubmitting;
    std::optional<QString> error;
    bool clearPriority = false;
    bool clearDueAt = false;
    bool clearError = false;
};
