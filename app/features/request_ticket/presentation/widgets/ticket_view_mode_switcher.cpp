/*
 * Shows the ticket view modes as a row of joined buttons and reports a click on another mode
 * through a callback. A click does not change the mode: the owner answers by calling setMode(),
 * which repaints. Painting is shared, with the switcher drawing the fill, outline and dividers
 * first and each segment then drawing its icon and label on top. Segments ask the switcher for the
 * current mode, so there is one copy of it.
 */
#include "features/request_ticket/presentation/widgets/ticket_view_mode_switcher.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// The height of one segment; with the layout's margin of 1 above and below, the switcher asks for
// 48.
constexpr int kSwitcherHeight = 46;
constexpr int kSwitcherIcon = 18;
constexpr qreal kSwitcherRadius = 8;
// The order on screen and also the index in segments_. segment() casts the enum to that index, so
// this order has to match the enum's numeric values.
constexpr TicketViewMode kSwitcherModes[] = {TicketViewMode::lists, TicketViewMode::column,
                                             TicketViewMode::table};

QString switcherIcon(TicketViewMode mode) {
    switch (mode) {
    case TicketViewMode::column:
        return QStringLiteral("assets/svgs/ticket_view_column.svg");
    case TicketViewMode::table:
        return QStringLiteral("assets/svgs/ticket_view_table.svg");
    // Leaves the switch for the return below, so the list icon also serves as the fallback and
    // every path returns a value.
    case TicketViewMode::lists:
        break;
    }
    return QStringLiteral("assets/svgs/ticket_view_list.svg");
}

QString switcherLabel(TicketViewMode mode, const AppLocalizations& texts) {
    switch (mode) {
    case TicketViewMode::column:
        return texts.todoTexts().task_view_column();
    case TicketViewMode::table:
        return texts.todoTexts().task_view_table();
    case TicketViewMode::lists:
        break;
    }
    return texts.todoTexts().task_view_lists();
}

} // namespace

// One segment: its icon and label, filled while it is the current mode.
class TicketViewModeSwitcher::Segment : public QAbstractButton {
public:
    Segment(TicketViewMode mode, TicketViewModeSwitcher* owner)
        : QAbstractButton(owner), mode_(mode), owner_(owner) {
        setObjectName(QStringLiteral("ticketViewSegment"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    TicketViewMode mode() const { return mode_; }
    bool isCurrent() const { return owner_->mode() == mode_; }

    // Measures with the heavier font of the current state even when not selected, so a segment
    // keeps its width when the mode changes. A label 40.3 wide gives 16 + 18 + 8 + 40.3 + 16 =
    // 98.3, rounded up to 99.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(labelFont(true));
        return {int(std::ceil(16 + kSwitcherIcon + 8 + metrics.horizontalAdvance(text()) + 16)),
                kSwitcherHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const bool current = isCurrent();
        const QColor ink = current ? theme.colors.brandText : theme.colorScheme.onSurfaceVariant();
        const QFont font = labelFont(current);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text());
        const qreal content = kSwitcherIcon + 8 + textWidth;
        // Centres icon, gap and label as one block. At width 120 with a label 40 wide the block is
        // 66, so the icon starts at 27 and the label at 53.
        const qreal left = (width() - content) / 2;
        CommonSvg::paint(
            painter, QRectF(left, (height() - kSwitcherIcon) / 2.0, kSwitcherIcon, kSwitcherIcon),
            switcherIcon(mode_), ink);
        painter.setPen(ink);
        painter.setFont(font);
        // The 2 extra units leave room for rounding in the measured text width.
        painter.drawText(QRectF(left + kSwitcherIcon + 8, 0, textWidth + 2, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QFont labelFont(bool current) const {
        return AppTheme::font(ThemeController::themeOf(this),
                              AppTextStyle{14, current ? 600 : 500});
    }

    TicketViewMode mode_;
    TicketViewModeSwitcher* owner_;
};

TicketViewModeSwitcher::TicketViewModeSwitcher(std::function<void(TicketViewMode)> onSelected,
                                               QWidget* parent)
    : QWidget(parent), onSelected_(std::move(onSelected)) {
    setObjectName(QStringLiteral("ticketViewModeSwitcher"));
    auto* row = new QHBoxLayout(this);
    // Margin and spacing of 1 leave bare strips around and between the segments, where the outline
    // and dividers painted by the switcher stay uncovered.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    for (TicketViewMode mode : kSwitcherModes) {
        auto* segment = new Segment(mode, this);
        connect(segment, &QAbstractButton::clicked, this, [this, mode] {
            // A click on the current mode is ignored, and so is any click when no callback was
            // given.
            if (mode != mode_ && onSelected_) {
                onSelected_(mode);
            }
        });
        row->addWidget(segment);
        segments_.append(segment);
    }
    // The segments are created without text; this gives them their first labels.
    retranslate();
}

// Does not call the callback, so an owner may call it from there without a loop. The segments
// repaint for ink and weight, the switcher for the fill.
void TicketViewModeSwitcher::setMode(TicketViewMode mode) {
    if (mode != mode_) {
        mode_ = mode;
        for (Segment* segment : std::as_const(segments_)) {
            segment->updateGeometry();
            segment->update();
        }
        update();
    }
}

QAbstractButton* TicketViewModeSwitcher::segment(TicketViewMode mode) const {
    // value() returns a null pointer for an index outside the list.
    return segments_.value(static_cast<int>(mode));
}

void TicketViewModeSwitcher::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    for (Segment* segment : std::as_const(segments_)) {
        segment->setText(switcherLabel(segment->mode(), texts));
        segment->setAccessibleName(segment->text());
        // A translated label has another width, so the layout must ask for the size hint again.
        segment->updateGeometry();
    }
}

void TicketViewModeSwitcher::paintEvent(QPaintEvent*) {
    // The box's outline and the lines between segments; the segments fill themselves.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainterPath clip;
    // Moved in by half a unit so that the 1 wide pen lies on whole pixels: at 300 by 48 the path
    // runs from 0.5 to 299.5 and from 0.5 to 47.5.
    clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSwitcherRadius,
                        kSwitcherRadius);
    for (Segment* segment : std::as_const(segments_)) {
        if (segment->isCurrent()) {
            painter.save();
            // Keeps the fill of an outer segment inside the rounded corners. The restore lifts the
            // clip again, which would otherwise cut the outer half of the outline.
            painter.setClipPath(clip);
            painter.fillRect(segment->geometry(), theme.colorScheme.isDark()
                                                      ? theme.colorScheme.surfaceContainerHighest()
                                                      : theme.colors.brandTintBg);
            painter.restore();
        }
    }
    painter.setPen(QPen(theme.colors.divider, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(clip);
    for (int i = 1; i < segments_.size(); ++i) {
        // The middle of the gap before the segment: with its left edge at 100 the gap is the pixel
        // from 99 to 100, and the line lies at 99.5. Counting from 1 leaves out a line before the
        // first segment.
        const qreal x = segments_[i]->geometry().left() - 0.5;
        painter.drawLine(QPointF(x, 1), QPointF(x, height() - 1));
    }
}

void TicketViewModeSwitcher::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the texts need renewing here; colours and fonts are read from the theme at each paint.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
