#pragma once

#include "common_widget/board/painted_pill.h"
#include "features/request_ticket/domain/entities/work_request.h"

#include <QString>
#include <QWidget>

class ElidedLabel;
class ProviderContainer;
class QLabel;
class RequestTicketTrackingCode;
class TicketKindChip;

namespace detail_sections {

// A leading icon or avatar and the text on one line, cut with an ellipsis; takes only the
// width it needs.
class IconText : public QWidget {
    Q_OBJECT
public:
    // Takes the leading view over.
    IconText(QWidget* leading, const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    ElidedLabel* text_;
};

// One painted chip (the status or the priority chip of the boards) as a widget.
class ChipView : public QWidget {
    Q_OBJECT
public:
    ChipView(PaintedPillLook look, bool statusDot, QWidget* parent = nullptr);
    const PaintedPillLook& look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintedPillLook look_;
    bool statusDot_;
};

} // namespace detail_sections

// The first card of the ticket review page: the kind chip (at the right on desktop size,
// above otherwise), the title with its tracking code, the template name, and the requester,
// creation time, status and priority.
class RequestTicketDetailHeader : public QWidget {
    Q_OBJECT
public:
    RequestTicketDetailHeader(ProviderContainer& container, const WorkRequest& ticket,
                              QWidget* parent = nullptr);

    TicketKindChip* kindChip() const { return kindChip_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* templateLabel() const { return template_; }
    RequestTicketTrackingCode* trackingCode() const { return code_; }
    // The chip stands beside the column (desktop size) rather than above it.
    bool kindChipBeside() const { return beside_; }

private:
    TicketKindChip* kindChip_;
    QLabel* title_;
    QLabel* template_;
    RequestTicketTrackingCode* code_;
    bool beside_;
};
