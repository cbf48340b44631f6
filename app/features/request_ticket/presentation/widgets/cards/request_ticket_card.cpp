/*
 * Provides the two theme-dependent colours of ticket panels and the bordered boxes that hold
 * ticket content. The overloads taking a widget look up its theme and pass it to those taking a
 * theme, so the choice between light and dark is made in one place. RequestTicketCard lays out one
 * child and paints the frame around it; RequestTicketSectionCard gives it an empty widget as that
 * child and fills this with a header and the content.
 */
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QRgb kLightOutline = 0xFFCDD2FF;
constexpr QRgb kLightPanel = 0xFFF4F6FF;

} // namespace

QColor requestTicketOutline(const AppThemeData& theme) {
    if (!theme.colorScheme.isDark()) {
        return QColor::fromRgba(kLightOutline);
    }
    return theme.colorScheme.surfaceContainerHigh();
}

QColor requestTicketOutline(const QWidget* context) {
    return requestTicketOutline(ThemeController::themeOf(context));
}

QColor requestTicketPanelBg(const AppThemeData& theme) {
    if (!theme.colorScheme.isDark()) {
        return QColor::fromRgba(kLightPanel);
    }
    return theme.colorScheme.surfaceContainerLow();
}

QColor requestTicketPanelBg(const QWidget* context) {
    return requestTicketPanelBg(ThemeController::themeOf(context));
}

RequestTicketCard::RequestTicketCard(QWidget* child, const QMargins& padding,
                                     std::optional<QColor> borderColor, qreal borderWidth,
                                     QWidget* parent)
    : QWidget(parent), child_(child), borderColor_(std::move(borderColor)),
      borderWidth_(borderWidth) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(padding);
    box->setSpacing(0);
    // A null child is allowed and leaves an empty padded box.
    if (child_) {
        child_->setParent(this);
        box->addWidget(child_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QColor RequestTicketCard::borderColorShown() const {
    // Looked up on each call rather than stored, so the default outline is that of the theme in
    // force when painting.
    return borderColor_ ? *borderColor_ : requestTicketOutline(this);
}

void RequestTicketCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so half of it would fall outside the widget and be cut.
    // With a width of 1, the path of a 100-wide card runs from 0.5 to 99.5 and the stroke fills 0
    // to 100.
    const qreal inset = borderWidth_ / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Width 0 needs NoPen: Qt draws a pen of width 0 as a one-pixel line.
    painter.setPen(borderWidth_ > 0 ? QPen(borderColorShown(), borderWidth_) : Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(box, kRadius, kRadius);
}

RequestTicketSectionCard::RequestTicketSectionCard(const QString& title, const QString& iconAsset,
                                                   QWidget* child, QWidget* parent)
    : RequestTicketCard(new QWidget, QMargins(20, 20, 20, 20), std::nullopt, 1, parent),
      title_(new QLabel(title)), content_(child) {
    // The plain widget passed to the base above. The base pads it by 20, so the column here has no
    // margins of its own.
    QWidget* body = this->child();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    // No automatic spacing, so that the gaps are exactly kIconGap and kHeaderGap.
    header->setSpacing(0);
    if (!iconAsset.isEmpty()) {
        icon_ = new CommonSvg(iconAsset, 24, 24, QColor(), body);
        icon_->setUseThemeColor(true);
        icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        header->addWidget(icon_, 0, Qt::AlignVCenter);
        header->addSpacing(kIconGap);
    }
    title_->setParent(body);
    title_->setWordWrap(true);
    applyTextStyle(title_, AppTextStyle{18, 600});
    applyTextColor(title_, AppTextColorRole::onSurface);
    // The stretch gives the title all the width the icon leaves, and a long title wraps within it.
    header->addWidget(title_, 1, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(kHeaderGap);
    if (content_) {
        content_->setParent(body);
        column->addWidget(content_);
    }
    setAccessibleName(title);
}
