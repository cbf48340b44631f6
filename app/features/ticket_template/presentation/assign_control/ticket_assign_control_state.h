#pragma once

#include "features/ticket_template/domain/entities/ticket_template_detail.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The assign-control section's selection and search.
struct TicketAssignControlState {
    std::optional<QString> selectedId;
    bool isSearchOpen = false;
    QString query;

    struct Changes {
        std::optional<QString> selectedId;
        std::optional<bool> isSearchOpen;
        std::optional<QString> query;
        bool clearSelectedId = false;
    };
    TicketAssignControlState copyWith(const Changes& changes) const;

    bool operator==(const TicketAssignControlState&) const = default;
};

// Ticked audience kinds in the order they were first ticked or read, each with its ids.
using AudienceTargets = QList<QPair<TicketTemplateAudience, QStringList>>;

// The "Template For" form of one template.
struct TicketAssignControlFormState {
    AudienceTargets audienceTargets;
    AudienceTargets baseline;
    // Entries the form does not edit (external clients, entries without an id): sent back as read.
    QList<TicketTemplateAudienceRef> keptAudiences;
    bool isSaving = false;
    std::optional<QString> error;

    static TicketAssignControlFormState fromDetail(const TicketTemplateDetail& detail);

    // The ids of `kind`, none when it is not ticked.
    std::optional<QStringList> targetsOf(TicketTemplateAudience kind) const;
    // Kinds or their id sets differ from the baseline; order and repeats do not count.
    bool hasChanges() const;
    // Some audience is left, and every ticked kind has an id.
    bool canSave() const;

    struct Changes {
        std::optional<AudienceTargets> audienceTargets;
        std::optional<AudienceTargets> baseline;
        std::optional<bool> isSaving;
        std::optional<QString> error;
        bool clearError = false;
    };
    TicketAssignControlFormState copyWith(const Changes& changes) const;

    bool operator==(const TicketAssignControlFormState&) const = default;
};

// A template as its preview shows it: runs of text fields joined into one card.
struct TicketTemplatePreviewData {
    TicketTemplateDetail detail;
    QList<TicketTemplateAttribute> fieldCards;
    QList<QList<TicketTemplateAttribute>> stepFieldCards;

    static TicketTemplatePreviewData of(const TicketTemplateDetail& detail);

    bool operator==(const TicketTemplatePreviewData&) const = default;
};

namespace ticket_template_preview_rules {
// A text field right after a text field is folded into it (its entries appended), so a run
// shows as its first field.
QList<TicketTemplateAttribute> joinTextFieldCards(const QList<TicketTemplateAttribute>& attributes);
} // namespace ticket_template_preview_rules
