/*
 * Paints a small dot and a line of text for a member's presence. The constructor settles the line
 * once through lineFor(), with the time and language of that moment, and sizeHint() and
 * paintEvent() both work from it. The two must agree on the dot, the gap and the text start, and
 * both treat Kind::none as nothing to show.
 */
#include "features/conversation/presentation/chat/sheets/profile_presence_indicator.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/format/date_time_context.h"
#include "utils/format/date_time_parser.h"

#include <QPainter>

namespace {
constexpr int kPresenceDot = 10;
constexpr int kPresenceGap = 4;
constexpr QRgb kPresenceAway = 0xFFFF9800;
constexpr QRgb kPresenceActive = 0xFF4CAF50;
} // namespace

ProfilePresenceIndicator::Line ProfilePresenceIndicator::lineFor(const ProfileCard& card,
                                                                 const QDateTime& now,
                                                                 const AppLocalizations& texts) {
    // A status of away or busy wins over activity: someone away who is active right now still
    // shows as away. The last seen time counts only when none of the earlier tests holds.
    if (card.presenceStatus == PresenceStatus::away) {
        return {Kind::away, texts.conversationTexts().presence_away()};
    }
    if (card.presenceStatus == PresenceStatus::busy) {
        return {Kind::busy, texts.conversationTexts().presence_busy()};
    }
    if (card.isActiveNow(now)) {
        return {Kind::activeNow, texts.conversationTexts().chat_active_now()};
    }
    if (card.lastActiveAt) {
        return {Kind::lastSeen,
                texts.conversationTexts().chat_last_seen(lastSeenAgo(*card.lastActiveAt))};
    }
    return {};
}

ProfilePresenceIndicator::ProfilePresenceIndicator(const ProfileCard& card, QWidget* parent)
    : QWidget(parent),
      line_(lineFor(card, DateTimeContext::now(), AppLocalizations::orEnglish(parent))) {
    setObjectName(QStringLiteral("profilePresence"));
    // Painted text: screen readers read the line from here.
    setAccessibleName(line_.text);
    // Set on the widget because sizeHint() measures with font() and the painter starts from it.
    QFont small = withTextStyle(font(), appTextTheme(this).bodySmall);
    setFont(small);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize ProfilePresenceIndicator::sizeHint() const {
    if (line_.kind == Kind::none) {
        return QSize(0, 0);
    }
    // Text 60 px wide with 16 px metrics gives 10 + 4 + 60 = 74 by 24.
    const QFontMetrics metrics(font());
    // Myanmar's fallback font draws taller than the Latin metrics say.
    return QSize(kPresenceDot + kPresenceGap + metrics.horizontalAdvance(line_.text),
                 std::max(kPresenceDot, qRound(metrics.height() * 1.5)));
}

QColor ProfilePresenceIndicator::colorFor(Kind kind) const {
    switch (kind) {
    case Kind::away:
        return QColor::fromRgba(kPresenceAway);
    case Kind::busy:
        return QColor(0xEF, 0x44, 0x44);
    case Kind::activeNow:
        return QColor::fromRgba(kPresenceActive);
    case Kind::lastSeen:
    case Kind::none:
        break;
    }
    return appColors(this).mutedText;
}

void ProfilePresenceIndicator::paintEvent(QPaintEvent*) {
    if (line_.kind == Kind::none) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = colorFor(line_.kind);
    // Inset by half the 1.5 px pen, so the ring's outer edge fills the 10 px box exactly: 0.75 +
    // 8.5 + 0.75. Filled dots have no pen and come out 8.5 px wide.
    const QRectF dot(0.75, (height() - kPresenceDot) / 2.0 + 0.75, kPresenceDot - 1.5,
                     kPresenceDot - 1.5);
    if (line_.kind == Kind::lastSeen) {
        painter.setPen(QPen(color, 1.5));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
    }
    painter.drawEllipse(dot);
    // The filled branch left no pen, and text is drawn with the pen.
    painter.setPen(color);
    painter.drawText(rect().adjusted(kPresenceDot + kPresenceGap, 0, 0, 0),
                     Qt::AlignVCenter | Qt::AlignLeft, line_.text);
}
