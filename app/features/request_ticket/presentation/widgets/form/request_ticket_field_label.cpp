#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"

#include "common_widget/elided_label.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace {

constexpr QRgb kFieldLabelRequiredRed = 0xFFDC3545;

} // namespace

RequestTicketFieldLabel::RequestTicketFieldLabel(const QString& label, bool required,
                                                 QWidget* parent)
    : QWidget(parent), text_(new ElidedLabel(label, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    applyTextStyle(text_, AppTextStyle{14, 700});
    applyTextColor(text_, AppTextColorRole::onSurface);
    row->addWidget(text_, 0);
    if (required) {
        mark_ = new QLabel(QStringLiteral("*"), this);
        applyTextStyle(mark_, AppTextStyle{14, 700});
        QPalette palette = mark_->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(kFieldLabelRequiredRed));
        mark_->setPalette(palette);
        row->addWidget(mark_, 0);
    }
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString RequestTicketFieldLabel::text() const {
    return text_->fullText();
}
