#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// A pill naming a template's kind in the kind's colours; a given label replaces the text
// but never the colours.
class TicketKindChip : public QWidget {
    Q_OBJECT
public:
    TicketKindChip(TicketTemplateKind kind, std::optional<QString> label = std::nullopt,
                   int height = 32, QWidget* parent = nullptr);

    QString text() const;
    QColor textColor() const;
    QColor fillColor() const;

    struct Colors {
        QColor text;
        QColor fill;
    };
    static Colors colorsOf(TicketTemplateKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TicketTemplateKind kind_;
    QLabel* label_;
};
