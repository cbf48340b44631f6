/*
 * Draws a small mark with an icon and, unless it is the seen mark, a short time label, and keeps
 * that label in step with a countdown. Construction, a changed clock, a language change and the
 * shared tick all go through refresh(), which rebuilds the label, caches its measured size and
 * asks for a new layout or a repaint. The size hints and painting work from that cached state, so
 * refresh() has to run before either is of use.
 */
#include "features/conversation/presentation/widgets/bubble/message_expiry_chip.h"

#include "common_widget/common_svg.h"
#include "features/conversation/presentation/providers/expiry_tick_notifier.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QPainter>

namespace {

// The row the chip draws: 6 px at the sides, 2 above and below, 4 between icon and text.
constexpr int kSidePad = 6;
constexpr int kEndPad = 2;
constexpr int kGap = 4;
constexpr int kClockSide = 11;
constexpr int kSeenSide = 30;
// A one-line label's measure and placement of its text.
constexpr int kTextFlags = Qt::AlignLeft | Qt::TextExpandTabs;

} // namespace

// The container is kept by reference and read again on later refreshes, so it must outlive the
// chip.
MessageExpiryChip::MessageExpiryChip(ProviderContainer& container, qint64 autoDeleteSeconds,
                                     std::optional<ExpiringMessage> clock, QWidget* parent)
    : QFrame(parent), container_(container), autoDeleteSeconds_(autoDeleteSeconds),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("messageExpiryChip"));
    const AppSemanticColors& colors = appColors(this);
    // Painted and set directly: a style sheet per chip costs a polish of its own.
    background_ = colors.brandTintBg;
    accent_ = colors.accent;
    refresh();
}

qint64 MessageExpiryChip::shownSeconds(qint64 autoDeleteSeconds,
                                       const std::optional<ExpiringMessage>& clock,
                                       const QDateTime& now) {
    if (!clock || clock->isFired) {
        return autoDeleteSeconds;
    }
    // Time already past counts as 0. Rounding up keeps a started second on show: 58001 ms gives
    // 59, 59000 ms also gives 59, and 0 appears only when nothing is left.
    const qint64 remainingMs = std::max<qint64>(0, clock->remainingAt(now).count());
    return (remainingMs + 999) / 1000;
}

void MessageExpiryChip::setClock(std::optional<ExpiringMessage> clock) {
    if (clock == clock_) {
        return;
    }
    clock_ = std::move(clock);
    refresh();
}

QFont MessageExpiryChip::textFont() const {
    QFont shown = withTextStyle(font(), appTextTheme(this).microSemiBold);
    return shown;
}

QSize MessageExpiryChip::measureText() const {
    // No wrap flag is passed, so the 2000 px box is just ample room for one line. Drawing uses the
    // same flags, which keeps the reserved width in line with the painted text.
    return QFontMetrics(textFont()).boundingRect(0, 0, 2000, 2000, kTextFlags, text_).size();
}

QSize MessageExpiryChip::sizeHint() const {
    if (showsSeenBadge()) {
        return {kSidePad * 2 + kSeenSide, kEndPad * 2 + kSeenSide};
    }
    // With text 20 px wide and 14 px high this gives 47 by 18; the seen mark is a fixed 42 by 34.
    return {kSidePad * 2 + kClockSide + kGap + textSize_.width(),
            kEndPad * 2 + std::max(kClockSide, textSize_.height())};
}

QSize MessageExpiryChip::minimumSizeHint() const {
    return sizeHint();
}

void MessageExpiryChip::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (showsSeenBadge()) {
        setToolTip(texts.conversationTexts().bubble_delete_after_seen());
        return;
    }
    const bool running = clock_ && !clock_->isFired;
    // Every tick comes back through here, so the flag ensures a single subscription however often
    // the label is rebuilt.
    if (running && !ticking_) {
        // Only a running countdown follows the session's one-second tick.
        ticking_ = true;
        container_.listen(expiryTickProvider, this, [this](const QDateTime&) { refresh(); });
    }
    // The null time is harmless when no clock runs, because shownSeconds() then returns the window
    // without looking at it.
    const QDateTime now = running ? container_.read(expiryTickProvider).state() : QDateTime();
    QString shown = expiryShortLabel(texts, shownSeconds(autoDeleteSeconds_, clock_, now));
    // The size starts out invalid, so the first pass always measures; afterwards a tick that
    // leaves the label unchanged costs no layout or repaint.
    if (shown == text_ && textSize_.isValid()) {
        return;
    }
    text_ = std::move(shown);
    setAccessibleName(text_);
    const QSize measured = measureText();
    if (measured != textSize_) {
        textSize_ = measured;
        updateGeometry();
    }
    update();
}

void MessageExpiryChip::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    } else if (event->type() == QEvent::FontChange && !showsSeenBadge()) {
        // The label itself is unchanged by a new font, so refresh() would return early and keep
        // the old size; it is measured directly instead.
        textSize_ = measureText();
        updateGeometry();
    }
}

void MessageExpiryChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Placed as a row layout places a fixed icon and a label: the icon centred in the
    // height, the label taking the rest of the row.
    const QRect row = rect().adjusted(kSidePad, kEndPad, -kSidePad, -kEndPad);
    if (showsSeenBadge()) {
        const QRect icon(row.x() + (row.width() - kSeenSide) / 2,
                         row.y() + (row.height() - kSeenSide) / 2, kSeenSide, kSeenSide);
        CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/delete_after_seen_icon.svg"),
                         accent_);
        return;
    }
    // In a chip 18 px high the row starts at y 2 and is 14 high, so the icon sits at y 3 and the
    // label starts at x 21.
    const QRect icon(row.x(), row.y() + (row.height() - kClockSide) / 2, kClockSide, kClockSide);
    CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/clock_outline.svg"), accent_);
    const QRect label = row.adjusted(kClockSide + kGap, 0, 0, 0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setFont(textFont());
    painter.setPen(accent_);
    painter.drawText(label, kTextFlags | Qt::AlignVCenter, text_);
}
