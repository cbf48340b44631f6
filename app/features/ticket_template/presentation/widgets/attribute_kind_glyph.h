#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QWidget>

class QPainter;

// The icon of a custom field's kind in an 18-point square: a checked radio, lines of text,
// an empty check box or a downward arrow.
class AttributeKindGlyph : public QWidget {
    Q_OBJECT
public:
    explicit AttributeKindGlyph(TicketTemplateAttributeKind kind, QWidget* parent = nullptr);

    TicketTemplateAttributeKind kind() const { return kind_; }
    static void paint(QPainter& painter, const QRectF& square, TicketTemplateAttributeKind kind,
                      const QColor& color);

    static constexpr int kSide = 18;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TicketTemplateAttributeKind kind_;
};
