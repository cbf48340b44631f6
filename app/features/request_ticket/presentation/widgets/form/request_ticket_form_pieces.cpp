/*
 * Provides the small visual pieces the form is put together from: a header, a frame that places a
 * label and help text above a control, and a selectable chip. The first two are assembled once in
 * their constructors from child widgets and a layout. The chip paints its own background and
 * border, looking the colours up at each paint. None of them touches the form state; taps go out
 * through the callbacks handed in.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_pieces.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace request_ticket_form {

namespace {

// Fully opaque and the same in every theme, unlike the selected border and the fills, which are
// looked up in the theme.
constexpr QRgb kAppChipIdleBorder = 0xFF979DD6;
const char kChangeTemplateIcon[] = "assets/svgs/change_template_icon.svg";

} // namespace

Header::Header(const QString& title, std::function<void()> onChangeTemplate, QWidget* parent)
    : QWidget(parent) {
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(parent).requestTicketTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Title and chip share a widget of their own so that they wrap together as one line of the
    // column, with the subtitle always below them.
    auto* line = new QWidget(this);
    auto* wrap = new RequestTicketWrapLayout(12, 8, line);
    title_ = new QLabel(title, line);
    applyTextStyle(title_, AppTextStyle{20, 600});
    applyTextColor(title_, AppTextColorRole::onSurface);
    wrap->addWidget(title_);
    // Made without a parent, as it is handed to the ink well below as its content.
    auto* chipContent = new QWidget;
    auto* chipRow = new QHBoxLayout(chipContent);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    const QColor brand = appColors(parent).brandText;
    chipRow->addWidget(
        new CommonSvg(QString::fromLatin1(kChangeTemplateIcon), 18, 18, brand, chipContent));
    auto* chipText = new QLabel(texts.request_ticket_change_template(), chipContent);
    applyTextStyle(chipText, AppTextStyle{13, 700});
    applyTextColor(chipText, AppTextColorRole::brandText);
    chipRow->addWidget(chipText);
    chip_ = new CommonInkWell(chipContent, std::move(onChangeTemplate), line);
    chip_->setPadding(QMargins(12, 6, 12, 6));
    // Far more than half the chip's height, which asks for fully rounded ends whatever the text
    // size.
    chip_->setBorderRadius(999);
    chip_->setBackgroundColor(appColors(parent).brandTintBg);
    chip_->setCursor(Qt::PointingHandCursor);
    // The visible text sits in a nested label, so the clickable widget is given the same words as
    // its own name for screen readers.
    chip_->setAccessibleName(chipText->text());
    wrap->addWidget(chip_);
    column->addWidget(line);
    subtitle_ = new QLabel(texts.request_ticket_form_subtitle(), this);
    applyTextStyle(subtitle_, AppTextStyle{14, 400});
    applyTextColor(subtitle_, AppTextColorRole::mutedText);
    subtitle_->setWordWrap(true);
    column->addWidget(subtitle_);
}

// The optional mark and the help text get a widget only when asked for, so an unused one leaves no
// gap in the column. `required` goes to the label, while `optional` is handled here; the two are
// independent.
Labelled::Labelled(const QString& label, QWidget* control, bool required, bool optional,
                   const QString& helpText, QWidget* parent)
    : QWidget(parent), label_(new RequestTicketFieldLabel(label, required, this)),
      control_(control) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(6);
    labelRow->addWidget(label_, 0);
    if (optional) {
        optional_ = new QLabel(
            AppLocalizations::orEnglish(parent).requestTicketTexts().request_ticket_optional(),
            this);
        applyTextStyle(optional_, AppTextStyle{11, 400});
        applyTextColor(optional_, AppTextColorRole::mutedText);
        labelRow->addWidget(optional_, 0);
    }
    // Takes up the spare width so that the label and the mark stay together at the leading edge.
    labelRow->addStretch(1);
    column->addLayout(labelRow);
    if (!helpText.isEmpty()) {
        help_ = new QLabel(helpText, this);
        applyTextStyle(help_, AppTextStyle{12, 400});
        applyTextColor(help_, AppTextColorRole::mutedText);
        help_->setWordWrap(true);
        column->addWidget(help_);
    }
    // A null control is allowed and leaves just the label and help text. Otherwise this widget
    // becomes the control's parent and deletes it along with itself.
    if (control_) {
        control_->setParent(this);
        column->addWidget(control_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

AppChip::AppChip(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap)) {
    auto* box = new QHBoxLayout(this);
    // These margins are the space between the painted border and the text, as the chip draws its
    // frame over its whole rectangle.
    box->setContentsMargins(14, 8, 14, 8);
    auto* text = new QLabel(label, this);
    applyTextStyle(text, AppTextStyle{13, 600});
    applyTextColor(text, AppTextColorRole::onSurface);
    box->addWidget(text);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    // The chip may shrink but never grows past its text and margins, so a wide row does not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // A repaint is enough after a theme change because the frame's colours are not stored. With
    // `this` as context, the connection ends when the chip is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

QColor AppChip::borderColor() const {
    return selected_ ? appColors(this).brandText : QColor::fromRgba(kAppChipIdleBorder);
}

QColor AppChip::fillColor() const {
    return selected_ ? appColors(this).brandTintBg
                     : ThemeController::themeOf(this).colorScheme.surface;
}

void AppChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen draws centred on its path, so the rectangle moves in by half the border width to keep
    // the stroke from being clipped. A width of 2 gives an inset of 1, and the stroke covers the
    // outer 2 pixels.
    const qreal inset = borderWidth() / 2;
    painter.setPen(QPen(borderColor(), borderWidth()));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
}

// Qt sends the release to the widget that was pressed even if the pointer has left it, so the
// position is checked: dragging off the chip before letting go cancels the tap. An empty callback
// is skipped, since calling it would throw.
void AppChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
    }
}

} // namespace request_ticket_form
