/*
 * Builds one card in a single pass of its constructor and paints the border and background itself.
 * The params hand over widgets, which the card takes as children, and callbacks, which are copied
 * into the button connections. Both round buttons share one class that draws a circle, then either
 * an icon or a spinner child. Later on, a language change renews the accessible names, and each
 * paint reads the theme again for the border and surface.
 */
#include "common_widget/pending_list/pending_list_card.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/pending_list/pending_schedule_pill.h"
#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kPendingDeleteRed = 0xFFEF4444;
constexpr int kCircleIconSize = 18; // the 30 px circle less 6 px padding each side

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

} // namespace

PendingCircleButton::PendingCircleButton(const QString& iconPath, QWidget* parent)
    : QAbstractButton(parent), iconPath_(iconPath) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    spinner_ = new AppLoadingIndicator(16, 2, QColor::fromRgba(kPendingDeleteRed), this);
    // Centred by hand, as no layout manages the circle: (30 - 16) / 2 puts the 16 px spinner at 7,
    // 7.
    spinner_->move((kSize - 16) / 2, (kSize - 16) / 2);
    spinner_->hide();
}

void PendingCircleButton::setFill(const QColor& fill) {
    fill_ = fill;
    update();
}

void PendingCircleButton::setIconColor(const QColor& color) {
    iconColor_ = color;
    update();
}

void PendingCircleButton::setBusy(bool busy) {
    busy_ = busy;
    spinner_->setVisible(busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void PendingCircleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawEllipse(QRectF(rect()));
    // The circle is already drawn; the spinner child paints itself on top of it.
    if (busy_) {
        return;
    }
    const QSize icon(kCircleIconSize, kCircleIconSize);
    QRect target(QPoint(0, 0), icon);
    // The integer centre of the 30 px circle is 14, so the 18 px icon covers pixels 6 to 23,
    // leaving 6 on each side.
    target.moveCenter(rect().center());
    painter.drawPixmap(target, SvgPixmap::render(iconPath_, icon, devicePixelRatioF(), iconColor_));
}

void PendingCircleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (busy_) {
        // The press has already put the button down. The base class would emit clicked() on this
        // release, so the button is only lifted again.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

PendingListCard::PendingListCard(PendingListCardParams params, QWidget* parent) : QWidget(parent) {
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);

    timestamp_ = new QLabel(UtilDateTimeParser::formatDraftTimestamp(params.timestamp), this);
    applyTextStyle(timestamp_, appTextTheme(timestamp_).bodyCompactMedium);
    layout->addWidget(timestamp_);

    if (params.metaRow) {
        // Each gap is added with its part, so a missing meta row, title or body leaves no empty
        // space.
        layout->addSpacing(6);
        params.metaRow->setParent(this);
        layout->addWidget(params.metaRow);
    }
    if (params.title && !params.title->isEmpty()) {
        layout->addSpacing(6);
        title_ = new QLabel(*params.title, this);
        title_->setWordWrap(true);
        applyTextStyle(title_, appTextTheme(title_).bodyMediumSemiBold);
        layout->addWidget(title_);
    }
    if (params.body) {
        layout->addSpacing(4);
        params.body->setParent(this);
        layout->addWidget(params.body);
    }
    layout->addSpacing(10);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    edit_ = new PendingCircleButton(QStringLiteral("assets/svgs/edit.svg"), this);
    edit_->setFill(scheme.isDark() ? withAlpha(scheme.onSurface, 0.12)
                                   : withAlpha(QColor::fromRgba(kBrandColor), 0.1));
    edit_->setIconColor(scheme.isDark() ? scheme.onSurface : QColor::fromRgba(kBrandColor));
    if (params.onEdit) {
        // The lambda owns a copy, since params ends with the constructor. Without a callback
        // nothing is connected, because calling an empty std::function throws.
        connect(edit_, &QAbstractButton::clicked, this, [onEdit = params.onEdit] { onEdit(); });
    }
    editSlot_ = edit_;
    if (params.editWrapper) {
        if (QWidget* wrapped = params.editWrapper(edit_)) {
            editSlot_ = wrapped;
            // A wrapper that did not take the button in leaves it unshown.
            if (wrapped != edit_ && !wrapped->isAncestorOf(edit_)) {
                // Taken back from wherever the wrapper left it, so that the card owns it for
                // editButton() and retranslate(); hidden, as no layout places it.
                edit_->setParent(this);
                edit_->hide();
            }
        }
    }
    editSlot_->setParent(this);
    actions->addWidget(editSlot_);
    // The gap stays when a wrapper hides the edit button.
    actions->addSpacing(8);
    delete_ = new PendingCircleButton(QStringLiteral("assets/svgs/trash_icon.svg"), this);
    delete_->setFill(withAlpha(QColor::fromRgba(kPendingDeleteRed), 0.12));
    delete_->setIconColor(QColor::fromRgba(kPendingDeleteRed));
    delete_->setBusy(params.isDeleting);
    if (params.onDelete) {
        connect(delete_, &QAbstractButton::clicked, this,
                [onDelete = params.onDelete] { onDelete(); });
    }
    actions->addWidget(delete_);
    if (params.schedulePill) {
        pill_ = params.schedulePill;
        pill_->setParent(this);
        actions->addSpacing(8);
        actions->addStretch(0);
        actions->addWidget(pill_, 1, Qt::AlignRight);
        // Replaces the policy the pill set for itself: Maximum stops it growing past its size hint
        // but lets it shrink, which cuts its text.
        pill_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    } else {
        actions->addStretch(1);
    }
    layout->addLayout(actions);
    retranslate();
}

// The buttons show icons only, so these names are their only text. Both buttons must exist first,
// hence the call at the constructor's end.
void PendingListCard::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    edit_->setAccessibleName(texts.edit_item());
    delete_->setAccessibleName(texts.delete_item());
}

void PendingListCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void PendingListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    const QColor border = scheme.isDark() ? withAlpha(scheme.onSurface, 0.16)
                                          : withAlpha(QColor::fromRgba(kBrandColor), 0.3);
    painter.setPen(QPen(border, 1));
    painter.setBrush(scheme.surface);
    // A 1 px pen is centred on its path, so the half pixel inset keeps the stroke on whole pixels
    // inside the card: at 200 px wide the path runs from 0.5 to 199.5 and the stroke covers 0 to
    // 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
