/*
 * Builds a row of a caption, an optional star and an empty stretch; the star label exists only
 * when the field is required.
 */
#include "common_widget/fields/ticket_template_field_label.h"

#include "common_widget/elided_label.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// The danger red of the template screens, the first to use this caption.
const QColor requiredMarkColor = QColor::fromRgba(0xFFDC3545);
} // namespace

TicketTemplateFieldLabel::TicketTemplateFieldLabel(const QString& text, bool required,
                                                   QFont::Weight weight, QWidget* parent)
    : QWidget(parent), text_(new ElidedLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    AppFonts::apply(*text_, 14, weight);
    row->addWidget(text_, 0);
    if (required) {
        mark_ = new QLabel(QStringLiteral("*"), this);
        applyTextStyle(mark_, appTextTheme(mark_).bodyMediumSemiBold);
        // Set after the text style so that this colour has the last word, and on a copy of the
        // palette so that the other roles stay.
        QPalette palette = mark_->palette();
        palette.setColor(QPalette::WindowText, requiredMarkColor);
        mark_->setPalette(palette);
        row->addWidget(mark_);
    }
    // Takes the spare width, which keeps the star beside the caption.
    row->addStretch(1);
    // The fixed height stops a tall form from stretching the row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString TicketTemplateFieldLabel::text() const {
    return text_->fullText();
}
