/*
 * Builds a card for one ticket template, with a checkbox, a preview control and the creation time.
 * A click on the card and a tap on the checkbox run the same onToggle callback, and neither path
 * writes the ticked state here. The owner answers through setTicked(), which brings the stored
 * flag, the checkbox and the painted frame into step.
 */
#include "features/client_invitation/presentation/widgets/client_template_option_card.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/client_invitation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ClientTemplatePreviewButton::ClientTemplatePreviewButton(std::function<void()> onTap,
                                                         QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new InkIconButton(QStringLiteral("assets/svgs/eye_icon.svg"), this);
    button_->setObjectName(QStringLiteral("clientTemplatePreview"));
    button_->setIconSize(18);
    button_->setBoxSize({30, 30});
    button_->setCornerRadius(6);
    button_->setIconColor(appColors(this).brandText);
    button_->setToolTip(
        AppLocalizations::orEnglish(parent).clientInvitationTexts().client_access_preview());
    // The button shows only an icon, so screen readers get the tooltip text as its name. The
    // tooltip must be set first, since it is read back here.
    button_->setAccessibleName(button_->toolTip());
    button_->setOnTap(std::move(onTap));
    layout->addWidget(button_);
    // Fixed in both directions, so a layout never stretches the control beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ClientTemplateOptionCard::ClientTemplateOptionCard(const TicketTemplate& entry, bool ticked,
                                                   std::function<void()> onToggle,
                                                   std::function<void()> onPreview, QWidget* parent)
    : QWidget(parent), templateId_(entry.id), ticked_(ticked), onToggle_(std::move(onToggle)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    setObjectName(QStringLiteral("clientTemplateOptionCard"));
    setMinimumHeight(80);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    // The lambda calls the member, because the onToggle parameter was already moved from in the
    // initialiser list.
    checkBox_ = new CommonCheckBox(
        ticked, [this] { onToggle_(); }, nullptr, this);
    checkBox_->setAccessibleName(entry.name);
    row->addWidget(checkBox_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* name = new QLabel(entry.name, this);
    // Names are shown as typed: without this, a name such as "<b>A</b>" would be taken for rich
    // text and lose its tags.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    applyTextStyle(name, appTextTheme(name).subtitle);
    // At most two lines, measured after the text style is applied because the style sets the line
    // height. A line spacing of 20 gives 20 * 2 + 2 = 42.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    top->addWidget(name, 1, Qt::AlignTop);
    preview_ = new ClientTemplatePreviewButton(std::move(onPreview), this);
    top->addWidget(preview_, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* meta = new QHBoxLayout;
    meta->setSpacing(12);
    meta->addWidget(new TicketKindChip(
        entry.kind, TicketTemplateKindDisplay::localizedTitle(entry.kind, texts), 24, this));
    if (entry.createdAt) {
        createdAt_ = new QWidget(this);
        auto* when = new QHBoxLayout(createdAt_);
        when->setContentsMargins(0, 0, 0, 0);
        when->setSpacing(4);
        const QColor muted = appColors(this).mutedText;
        when->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/calendar_date.svg"), 16, 16, muted));
        // Cut rather than push the card past a narrow pane.
        auto* time = new ElidedLabel(
            UtilDateTimeParser::formatDateWithAmPm(entry.createdAt->toLocalTime()), createdAt_);
        applyTextStyle(time, appTextTheme(time).bodySmall);
        applyTextColor(time, AppTextColorRole::mutedText);
        when->addWidget(time, 1);
        // Ignored makes the layout disregard the width hint of the date, so it gets only what the
        // chip leaves over.
        createdAt_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        meta->addWidget(createdAt_, 1);
    }
    // With no date to take the spare width, the stretch does, and the chip stays at the left at
    // its own size.
    if (!entry.createdAt) {
        meta->addStretch(1);
    }
    column->addLayout(meta);
    row->addLayout(column, 1);
}

void ClientTemplateOptionCard::paintEvent(QPaintEvent*) {
    const AppSemanticColors& colors = appColors(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The frame and the fill both read ticked_ while painting, so a change of the flag shows only
    // after update().
    p.setPen(QPen(ticked_ ? colors.accent : colors.subtleBorder, 1));
    p.setBrush(ticked_ ? colors.brandTintBg : ThemeController::themeOf(this).colorScheme.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void ClientTemplateOptionCard::setTicked(bool ticked) {
    if (ticked_ == ticked) {
        return;
    }
    // The flag is written before the checkbox, so anything setValue() sets off already sees the
    // new state through isTicked().
    ticked_ = ticked;
    checkBox_->setValue(ticked);
    update();
}

void ClientTemplateOptionCard::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ClientTemplateOptionCard::mouseReleaseEvent(QMouseEvent* event) {
    // The press makes the card grab the mouse, so a release arrives even when the pointer has left
    // it. The rect() test lets the user drag off the card to call the click off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onToggle_) {
        onToggle_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
