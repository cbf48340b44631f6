#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The external templates an accepted client may use, as loaded and as ticked on screen.
struct ClientTemplateAccessState {
    QList<TicketTemplate> templates;
    QSet<QString> baseline;
    QSet<QString> ticked;
    std::optional<QString> previewId;
    bool isLoading = true;
    std::optional<QString> error;
    bool isSaving = false;
    std::optional<QString> saveError;

    // Not given keeps; given as none clears.
    struct Changes {
        std::optional<QList<TicketTemplate>> templates;
        std::optional<QSet<QString>> baseline;
        std::optional<QSet<QString>> ticked;
        std::optional<std::optional<QString>> previewId;
        std::optional<bool> isLoading;
        std::optional<std::optional<QString>> error;
        std::optional<bool> isSaving;
        std::optional<std::optional<QString>> saveError;
    };
    ClientTemplateAccessState copyWith(const Changes& changes) const;

    // The ticks differ from what the server holds; order does not count.
    bool hasChanges() const { return ticked != baseline; }
    bool canConfirm() const { return !ticked.isEmpty() && hasChanges(); }

    bool operator==(const ClientTemplateAccessState&) const = default;
};
