#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QString>
#include <QStringList>

// One custom field of a template or of a step. The id and kind never change; the editor
// replaces label, placeholder and entries only.
struct TicketTemplateAttribute {
    QString id;
    TicketTemplateAttributeKind kind = TicketTemplateAttributeKind::inputTextField;
    QString label;
    // Text fields only.
    QString placeholder;
    // The options of the choice kinds.
    QStringList entries;

    // A text field needs a label; a choice field needs one option that is not blank (its
    // label may be empty, it is written with the kind's default).
    bool isComplete() const;

    bool operator==(const TicketTemplateAttribute&) const = default;
};
