#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"

#include "common_widget/common_svg.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kSystemChipRadius = 20;
constexpr int kSystemIconCircle = 26;
// Room around the chip for its shadow (blur 6, 2 px down).
constexpr int kSystemChipShadow = 6;
// The widest text a chip holds before it wraps.
constexpr int kSystemChipTextWidth = 420;

bool isType(const ChatMessage& message, const char* type) {
    return message.systemEventType.value_or(QString()) == QLatin1String(type);
}

QString targetName(const ChatMessage& message) {
    return message.systemTarget ? message.systemTarget->name.trimmed() : QString();
}

struct SystemEventLook {
    QColor circle;
    QColor glyph; // invalid: the icon's own colours
    int glyphSize;
};

SystemEventLook lookFor(SystemEventStyle style, const QWidget& widget) {
    const AppThemeData& theme = ThemeController::themeOf(&widget);
    const AppSemanticColors& colors = theme.colors;
    const QColor bubble = colors.panelBg;
    const auto tint = [](QColor c, double alpha) {
        c.setAlphaF(alpha);
        return c;
    };
    switch (style) {
    case SystemEventStyle::invite:
        // Light lavender; the dark theme takes the accent faintly instead.
        return {theme.isDark() ? tint(colors.accent, 0.18) : QColor(0xEB, 0xE9, 0xFA),
                colors.accent, 14};
    case SystemEventStyle::join:
        return {tint(QColor(0x22, 0xC5, 0x5E), 0.10), QColor(0x16, 0xA3, 0x4A), 14};
    case SystemEventStyle::created:
        return {tint(QColor(0x3B, 0x82, 0xF6), 0.10), QColor(0x3B, 0x82, 0xF6), 14};
    case SystemEventStyle::videoCall:
    case SystemEventStyle::voiceCall:
        return {bubble, colors.accent, 14};
    case SystemEventStyle::missedCall:
    case SystemEventStyle::missedVideoCall:
        return {tint(theme.colorScheme.error, 0.10), theme.colorScheme.error, 14};
    case SystemEventStyle::bot:
        return {bubble, colors.accent, 16};
    case SystemEventStyle::generic:
        break;
    }
    return {tint(QColor(0x80, 0x80, 0x80), 0.10), QColor(0x80, 0x80, 0x80), 14};
}

// The round icon holder, painted so that it costs no style sheet.
class SystemEventIconCircle : public QWidget {
public:
    SystemEventIconCircle(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {
        setFixedSize(kSystemIconCircle, kSystemIconCircle);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawEllipse(rect());
    }

private:
    QColor fill_;
};

// The rounded chip with its soft shadow.
class SystemEventChip : public QWidget {
public:
    explicit SystemEventChip(QWidget* parent) : QWidget(parent) {
        setContentsMargins(kSystemChipShadow, kSystemChipShadow - 2, kSystemChipShadow,
                           kSystemChipShadow + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF chip = QRectF(contentsRect());
        for (int ring = kSystemChipShadow; ring > 0; --ring) {
            QPainterPath shadow;
            shadow.addRoundedRect(chip.translated(0, 2).adjusted(-ring, -ring, ring, ring),
                                  kSystemChipRadius + ring, kSystemChipRadius + ring);
            // Black at 6 % spread over the blur.
            painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.06 / kSystemChipShadow)));
        }
        QPainterPath path;
        path.addRoundedRect(chip, kSystemChipRadius, kSystemChipRadius);
        painter.fillPath(path, ThemeController::themeOf(this).colorScheme.surfaceContainer());
    }
};

} // namespace

ChatSystemEventWidget::ChatSystemEventWidget(ProviderContainer& container,
                                             const ChatMessage& message, QWidget* parent)
    : QWidget(parent), message_(message) {
    setObjectName(QStringLiteral("chatSystemEvent"));
    const QString userId = container.read(sessionProvider).state().userId();
    userId_ = userId;
    const bool mine = !userId.isEmpty() && userId == message.senderId;
    style_ = parseStyle(message);
    iconPath_ = iconPathFor(style_, mine);
    const SystemEventLook look = lookFor(style_, *this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 4);
    column->setSpacing(4 - 2); // the chip's shadow room below already gives 2 px
    auto* chip = new SystemEventChip(this);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(kSystemChipShadow + 16, kSystemChipShadow - 2 + 8,
                            kSystemChipShadow + 16, kSystemChipShadow + 2 + 8);
    row->setSpacing(8);
    auto* circle = new SystemEventIconCircle(look.circle, chip);
    auto* circleLayout = new QHBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(
        new CommonSvg(iconPath_, look.glyphSize, look.glyphSize, look.glyph, circle), 0,
        Qt::AlignCenter);
    row->addWidget(circle, 0, Qt::AlignVCenter);
    text_ = new QLabel(chip);
    text_->setObjectName(QStringLiteral("systemEventText"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    applyTextStyle(text_, appTextTheme(text_).bodyCompact);
    applyText();
    row->addWidget(text_);
    column->addWidget(chip, 0, Qt::AlignHCenter);

    time_ = new QLabel(formatTime(message.createdAt.toLocalTime().time()), this);
    time_->setObjectName(QStringLiteral("systemEventTime"));
    applyTextStyle(time_, appTextTheme(time_).caption);
    applyTextColor(time_, AppTextColorRole::hint);
    column->addWidget(time_, 0, Qt::AlignHCenter);
}

void ChatSystemEventWidget::applyText() {
    text_->setText(resolveDisplayText(AppLocalizations::orEnglish(this), message_, userId_));
    // One line while it fits; a longer text wraps at the widest chip, sized for its lines
    // here because a centred chip takes its size hint.
    const int fullWidth = QFontMetrics(text_->font()).horizontalAdvance(text_->text()) + 2;
    const int textWidth = std::min(fullWidth, kSystemChipTextWidth);
    text_->setFixedWidth(textWidth);
    text_->setFixedHeight(text_->heightForWidth(textWidth));
}

void ChatSystemEventWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && text_) {
        applyText();
    }
}

bool ChatSystemEventWidget::isInviteOrJoinEvent(const ChatMessage& message) {
    if (message.systemEventType && !message.systemEventType->isEmpty()) {
        // The type wins over whatever the text says.
        return *message.systemEventType == QLatin1String("member_invited") ||
               *message.systemEventType == QLatin1String("member_joined");
    }
    const QString text = message.content.toLower();
    return text.contains(QLatin1String("invited")) || text.contains(QLatin1String("joined")) ||
           text.contains(QLatin1String("accepted"));
}

SystemEventStyle ChatSystemEventWidget::parseStyle(const ChatMessage& message) {
    static const QHash<QString, SystemEventStyle> byType = {
        {QStringLiteral("member_invited"), SystemEventStyle::invite},
        {QStringLiteral("member_joined"), SystemEventStyle::join},
        {QStringLiteral("conversation_created"), SystemEventStyle::created},
        {QStringLiteral("external_user_joined"), SystemEventStyle::join},
        {QStringLiteral("video_call"), SystemEventStyle::videoCall},
        {QStringLiteral("voice_call"), SystemEventStyle::voiceCall},
        {QStringLiteral("missed_call"), SystemEventStyle::missedCall},
        {QStringLiteral("missed_video_call"), SystemEventStyle::missedVideoCall},
        {QStringLiteral("bot_added"), SystemEventStyle::bot},
    };
    if (const auto it = byType.constFind(message.systemEventType.value_or(QString()));
        it != byType.cend()) {
        return *it;
    }
    const QString text = message.content.toLower();
    if (text.contains(QLatin1String("invited"))) {
        return SystemEventStyle::invite;
    }
    if (text.contains(QLatin1String("joined")) || text.contains(QLatin1String("accepted"))) {
        return SystemEventStyle::join;
    }
    return SystemEventStyle::generic;
}

QString ChatSystemEventWidget::resolveDisplayText(const AppLocalizations& texts,
                                                  const ChatMessage& message,
                                                  const QString& userId) {
    const bool mine = !userId.isEmpty() && userId == message.senderId;
    const QString own = messageTextFactsFor(message.content)->plainText().trimmed();
    const QString sender = message.senderName.trimmed();
    const QString target = targetName(message);
    const auto call = [&](const QString& label) {
        if (!message.callDurationSeconds) {
            return label;
        }
        return label + QStringLiteral("  •  ") +
               formatCallDuration(texts, std::chrono::seconds(*message.callDurationSeconds));
    };
    if (isType(message, "video_call")) {
        return call(texts.conversationTexts().system_video_call());
    }
    if (isType(message, "voice_call")) {
        return call(texts.conversationTexts().system_voice_call());
    }
    if (isType(message, "missed_call")) {
        if (mine) {
            return target.isEmpty() ? texts.system_missed_call()
                                    : texts.conversationTexts().missed_your_call(target);
        }
        return sender.isEmpty() ? texts.system_missed_call()
                                : texts.conversationTexts().missed_call_from(sender);
    }
    if (isType(message, "missed_video_call")) {
        if (mine) {
            return target.isEmpty() ? texts.conversationTexts().system_missed_video_call()
                                    : texts.conversationTexts().missed_your_video_call(target);
        }
        return sender.isEmpty() ? texts.conversationTexts().system_missed_video_call()
                                : texts.conversationTexts().missed_video_call_from(sender);
    }
    if (isType(message, "bot_added")) {
        if (target.isEmpty()) {
            return own;
        }
        if (mine) {
            return texts.conversationTexts().system_you_added_bot(target);
        }
        if (!sender.isEmpty()) {
            QString text = texts.conversationTexts().system_member_added_bot();
            return text.replace(QLatin1String("{actor}"), sender)
                .replace(QLatin1String("{bot}"), target);
        }
        return texts.conversationTexts().system_bot_was_added(target);
    }
    if (isType(message, "member_invited") && mine) {
        // English in both languages.
        return target.isEmpty()
                   ? QStringLiteral("You invited a member to the group")
                   : QStringLiteral("You invited ") + target + QStringLiteral(" to the group");
    }
    return own;
}

QString ChatSystemEventWidget::iconPathFor(SystemEventStyle style, bool mine) {
    switch (style) {
    case SystemEventStyle::invite:
        return QStringLiteral("assets/svgs/invite_icon.svg");
    case SystemEventStyle::join:
        return QStringLiteral("assets/svgs/accept_group_icon.svg");
    case SystemEventStyle::created:
        return QStringLiteral("assets/svgs/comment_icon.svg");
    case SystemEventStyle::videoCall:
        return QStringLiteral("assets/svgs/video_call_icon.svg");
    case SystemEventStyle::voiceCall:
        return mine ? QStringLiteral("assets/svgs/call_outgoing_icon.svg")
                    : QStringLiteral("assets/svgs/call_incoming_icon.svg");
    case SystemEventStyle::missedCall:
        return QStringLiteral("assets/svgs/call_missed_icon.svg");
    case SystemEventStyle::missedVideoCall:
        return QStringLiteral("assets/svgs/missed_video_call_icon.svg");
    case SystemEventStyle::bot:
        return QStringLiteral("assets/svgs/bot_icon.svg");
    case SystemEventStyle::generic:
        break;
    }
    return QStringLiteral("assets/svgs/info_icon.svg");
}

QString ChatSystemEventWidget::formatTime(const QTime& time) {
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + QLatin1Char(':') +
           QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString ChatSystemEventWidget::text() const {
    return text_->text();
}

QString ChatSystemEventWidget::timeText() const {
    return time_->text();
}
