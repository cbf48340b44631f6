/*
 * Turns one system message into a painted row: a chip with an icon circle and text, and the time
 * centred under it. The constructor settles style, icon, text and time once. A lazily filled
 * Measure then feeds the size hints, the rectangles and the painting, so these agree only while
 * all of them go through measure(). Changes of language, font or text scale drop that cache
 * through remeasure(), while colours are looked up anew at each paint. As nothing here is a child
 * widget, the accessible classes expose the text and the time as two virtual children, using the
 * same rectangles the painter uses.
 */
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/common_svg.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kSystemChipRadius = 20;
constexpr int kSystemIconCircle = 26;
// Room around the chip for its shadow (blur 6, 2 px down).
constexpr int kSystemChipShadow = 6;
// The widest text a chip holds before it wraps.
constexpr int kSystemChipTextWidth = 420;
// The row's margins around the chip and the time, and the gap between them.
constexpr QMargins kSystemRowMargins(16, 4, 16, 4);
constexpr int kSystemRowGap = 2;
// The chip's room for its shadow, then its padding around the circle and the text.
constexpr QMargins kSystemChipShadowRoom(kSystemChipShadow, kSystemChipShadow - 2,
                                         kSystemChipShadow, kSystemChipShadow + 2);
// These insets are applied on top of kSystemChipShadowRoom, not instead of it: measure() adds
// both, and textRect() and paintEvent() take both off again. Together they come to 28 px on the
// left and right, 16 above and 24 below.
constexpr QMargins kSystemChipPadding(16 + kSystemChipShadow, 8 + kSystemChipShadow - 2,
                                      16 + kSystemChipShadow, 8 + kSystemChipShadow + 2);
constexpr int kSystemChipGap = 8;
// The text is drawn as a centred, wrapping label draws it; its size is measured without the
// centring, whose halving would round.
constexpr int kSystemTextMeasureFlags = Qt::TextWordWrap | Qt::TextExpandTabs;
constexpr int kSystemTimeFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;

// A message without a type compares as an empty string, so it matches none of the type names
// tested here.
bool isType(const ChatMessage& message, const char* type) {
    return message.systemEventType.value_or(QString()) == QLatin1String(type);
}

// Empty both when there is no target and when its name is blank, so callers need a single
// isEmpty() check before putting a name in a sentence.
QString targetName(const ChatMessage& message) {
    return message.systemTarget ? message.systemTarget->name.trimmed() : QString();
}

struct SystemEventLook {
    QColor circle;
    QColor glyph; // invalid: the icon's own colours
    int glyphSize;
};

// Called from paintEvent() and never cached, so a repaint is enough to pick up another theme's
// colours.
SystemEventLook lookFor(SystemEventStyle style, const QWidget& widget) {
    const AppThemeData& theme = ThemeController::themeOf(&widget);
    const AppSemanticColors& colors = theme.colors;
    const QColor bubble = colors.panelBg;
    // Takes the colour by value, so the theme's own accent or error colour keeps its alpha.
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
    // Leaves the switch for the grey look below, which also serves as the result for a value
    // outside the enumerators. Without a default label, compilers that check switches can point
    // out a style added later but not handled here.
    case SystemEventStyle::generic:
        break;
    }
    return {tint(QColor(0x80, 0x80, 0x80), 0.10), QColor(0x80, 0x80, 0x80), 14};
}

// The chip's text, then its time, as screen readers see them.
class SystemEventLineAccessible final : public PaintedItemAccessible {
public:
    // Slot 0 is the chip's text and slot 1 the time; text() and rect() must keep to the same
    // numbering.
    SystemEventLineAccessible(ChatSystemEventWidget* row, int slot)
        : PaintedItemAccessible(row), row_(row), slot_(slot) {}

    bool isValid() const override { return !row_.isNull(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    // Only the name is answered; descriptions, values and other kinds come back empty. The row is
    // asked each time, so a language change needs no update here.
    QString text(QAccessible::Text kind) const override {
        if (!row_ || kind != QAccessible::Name) {
            return {};
        }
        return slot_ == 0 ? row_->text() : row_->timeText();
    }
    // The row's rectangles are in its own coordinates, so they pass through onScreen(), as
    // accessibility rectangles are given in screen coordinates.
    QRect rect() const override {
        return row_ ? onScreen(slot_ == 0 ? row_->textRect() : row_->timeRect()) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !isValid() || hostHidden();
        return state;
    }

private:
    // A screen reader may hold this object longer than the row lives. The QPointer turns null when
    // the row is destroyed, and each method that uses it checks for that first.
    QPointer<ChatSystemEventWidget> row_;
    int slot_;
};

class SystemEventAccessible final : public PaintedItemsAccessible {
public:
    explicit SystemEventAccessible(ChatSystemEventWidget* row)
        : PaintedItemsAccessible(row, QAccessible::Client) {}
    // Fixed at two, even if the text is empty, so slot numbers stay stable; it must match the
    // slots SystemEventLineAccessible tells apart.
    int childCount() const override { return 2; }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new SystemEventLineAccessible(static_cast<ChatSystemEventWidget*>(widget()), slot);
    }
};

// Qt offers objects of many classes to each installed factory, naming a class from the object's
// own inheritance chain. The name match is what makes the cast below valid, and nullptr leaves the
// object to the other factories.
QAccessibleInterface* systemEventFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(ChatSystemEventWidget::staticMetaObject.className())) {
        return new SystemEventAccessible(static_cast<ChatSystemEventWidget*>(object));
    }
    return nullptr;
}

} // namespace

ChatSystemEventWidget::ChatSystemEventWidget(ProviderContainer& container,
                                             const ChatMessage& message, QWidget* parent)
    : QWidget(parent), message_(message) {
    // A function-local static runs its initialiser once, so the first row made installs the
    // factory for all later ones.
    static const bool described = [] {
        QAccessible::installFactory(systemEventFactory);
        return true;
    }();
    Q_UNUSED(described);
    setObjectName(QStringLiteral("chatSystemEvent"));
    const QString userId = container.read(sessionProvider).state().userId();
    userId_ = userId;
    // The empty check matters: with nobody signed in, a message with an empty sender id would
    // otherwise count as the user's own.
    const bool mine = !userId.isEmpty() && userId == message.senderId;
    style_ = parseStyle(message);
    iconPath_ = iconPathFor(style_, mine);
    // Needs message_ and userId_ already set. Both are kept so that changeEvent() can build the
    // text again in another language.
    text_ = resolveDisplayText(AppLocalizations::orEnglish(this), message_, userId_);
    time_ = formatTime(message.createdAt.toLocalTime().time());
    // The cached fonts and sizes belong to the old scale. Passing this as the context ends the
    // connection when the row is destroyed.
    connect(&AppTextScale::instance(), &AppTextScale::changed, this, [this] { remeasure(); });
}

// Fills the cache on first use and returns a reference into it, which holds only until remeasure()
// resets the cache. It does not depend on the row's width, so a resize needs no new measuring.
const ChatSystemEventWidget::Measure& ChatSystemEventWidget::measure() const {
    if (measure_) {
        return *measure_;
    }
    Measure m;
    m.textFont = withTextStyle(font(), appTextTheme(this).bodyCompact);
    m.timeFont = withTextStyle(font(), appTextTheme(this).caption);
    const QFontMetrics textMetrics(m.textFont);
    // One line while it fits; a longer text wraps at the widest chip.
    const int fullWidth = textMetrics.horizontalAdvance(text_) + 2;
    // A text that needs 302 px stays on one line in a 302 px box; one that needs 602 px gets 420
    // px and wraps.
    const int textWidth = std::min(fullWidth, kSystemChipTextWidth);
    // The width is the one offered for wrapping, not that of the longest wrapped line, so drawing
    // into this box breaks the lines where measuring did.
    m.text = {textWidth,
              textMetrics.boundingRect(QRect(0, 0, textWidth, 2000), kSystemTextMeasureFlags, text_)
                  .height()};
    m.time = QFontMetrics(m.timeFont)
                 .boundingRect(QRect(0, 0, 2000, 2000), kSystemTimeFlags & ~Qt::AlignVCenter, time_)
                 .size();
    // The taller of circle and text sets the height: an 18 px line still gets 26 px, while three
    // lines of 18 px get 54.
    const int line = std::max(kSystemIconCircle, m.text.height());
    const QMargins around = kSystemChipShadowRoom + kSystemChipPadding;
    // For a text 100 px wide and 18 px high this gives 28 + 26 + 8 + 100 + 28 = 190 wide and 16 +
    // 26 + 24 = 66 high, shadow room included.
    m.chip = {around.left() + kSystemIconCircle + kSystemChipGap + m.text.width() + around.right(),
              around.top() + line + around.bottom()};
    measure_ = m;
    return *measure_;
}

// The cache goes first, because the layout that updateGeometry() sets off asks for sizeHint(),
// which would otherwise answer with old sizes. The explicit update() covers a change that leaves
// the size as it was.
void ChatSystemEventWidget::remeasure() {
    measure_.reset();
    updateGeometry();
    update();
}

// With a 190 x 66 chip and a 50 x 14 time, the row asks for 16 + 190 + 16 = 222 by 4 + 66 + 2 + 14
// + 4 = 90.
QSize ChatSystemEventWidget::sizeHint() const {
    const Measure& m = measure();
    return {kSystemRowMargins.left() + std::max(m.chip.width(), m.time.width()) +
                kSystemRowMargins.right(),
            kSystemRowMargins.top() + m.chip.height() + kSystemRowGap + m.time.height() +
                kSystemRowMargins.bottom()};
}

// The text wraps at a fixed limit and not at the row's width, so a narrower row would gain nothing
// by reflowing; the full hint is therefore also the minimum.
QSize ChatSystemEventWidget::minimumSizeHint() const {
    return sizeHint();
}

// Centred in the row between its margins, as a centred item of a column is.
QRect ChatSystemEventWidget::chipRect() const {
    const Measure& m = measure();
    // A 400 px row leaves 368, so a 190 px chip starts at 16 + 89 = 105. If the room is smaller
    // than the chip, the offset turns negative and the chip reaches past the margins on both
    // sides.
    const int room = width() - kSystemRowMargins.left() - kSystemRowMargins.right();
    return {kSystemRowMargins.left() + (room - m.chip.width()) / 2, kSystemRowMargins.top(),
            m.chip.width(), m.chip.height()};
}

QRect ChatSystemEventWidget::textRect() const {
    const Measure& m = measure();
    // Undoes the insets measure() added, which leaves the band shared by circle and text.
    // paintEvent() works out the same band for the circle, so the two must change together.
    const QRect line = chipRect() - kSystemChipShadowRoom - kSystemChipPadding;
    return {line.left() + kSystemIconCircle + kSystemChipGap,
            line.top() + (line.height() - m.text.height()) / 2, m.text.width(), m.text.height()};
}

QRect ChatSystemEventWidget::timeRect() const {
    const Measure& m = measure();
    const int room = width() - kSystemRowMargins.left() - kSystemRowMargins.right();
    // The + 1 is there because QRect::bottom() is the last row inside the rectangle. A chip 66 px
    // high at y = 4 has its bottom at 69, and the time starts at 72.
    return {kSystemRowMargins.left() + (room - m.time.width()) / 2,
            chipRect().bottom() + 1 + kSystemRowGap, m.time.width(), m.time.height()};
}

void ChatSystemEventWidget::paintEvent(QPaintEvent*) {
    const Measure& m = measure();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const SystemEventLook look = lookFor(style_, *this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The rounded chip with its soft shadow.
    const QRectF chip = QRectF(chipRect() - kSystemChipShadowRoom);
    // Six nested shapes are laid over each other, so the shadow is darkest next to the chip, where
    // all of them overlap, and faintest at the rim, where only the largest reaches.
    for (int ring = kSystemChipShadow; ring > 0; --ring) {
        QPainterPath shadow;
        // The largest ring, moved down by 2, reaches 6 px sideways, 4 up and 8 down, which is
        // exactly kSystemChipShadowRoom. A wider blur or another offset needs that room changed
        // too, or the shadow leaves the chip's rectangle.
        shadow.addRoundedRect(chip.translated(0, 2).adjusted(-ring, -ring, ring, ring),
                              kSystemChipRadius + ring, kSystemChipRadius + ring);
        // Black at 6 % spread over the blur.
        painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.06 / kSystemChipShadow)));
    }
    QPainterPath path;
    path.addRoundedRect(chip, kSystemChipRadius, kSystemChipRadius);
    painter.fillPath(path, theme.colorScheme.surfaceContainer());

    // The icon in its round holder, centred beside the text.
    const QRect line = chipRect() - kSystemChipShadowRoom - kSystemChipPadding;
    const QRect circle(line.left(), line.top() + (line.height() - kSystemIconCircle) / 2,
                       kSystemIconCircle, kSystemIconCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.circle);
    painter.drawEllipse(circle);
    // A 14 px glyph sits 6 px inside the 26 px circle and the 16 px bot glyph 5 px; an odd size
    // would be off centre by the halving.
    const int inset = (kSystemIconCircle - look.glyphSize) / 2;
    // Keeps the pixmap hint, and any painter state changed while the icon is drawn, away from the
    // text that follows.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    CommonSvg::paint(
        painter,
        QRectF(circle.left() + inset, circle.top() + inset, look.glyphSize, look.glyphSize),
        iconPath_, look.glyph);
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(m.textFont);
    painter.setPen(palette().color(QPalette::WindowText));
    // Uses the wrapping flags the text was measured with, so it fills the measured box. The
    // direction comes from the text itself, so an Arabic or Hebrew event reads correctly whatever
    // the layout direction of the row.
    painter.drawText(
        textRect(),
        Qt::AlignCenter | kSystemTextMeasureFlags |
            (text_.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight),
        text_);
    painter.setFont(m.timeFont);
    painter.setPen(textColor(theme, AppTextColorRole::hint));
    // Forced left to right so that a mirrored layout does not reorder the digits and the AM or PM.
    painter.drawText(timeRect(), kSystemTimeFlags | Qt::TextForceLeftToRight, time_);
}

void ChatSystemEventWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the text depends on the language: the time's AM and PM are literals, and style and icon
    // come from the message. The text must be replaced before remeasure(), which drops the sizes
    // of the old one.
    if (event->type() == QEvent::LanguageChange) {
        text_ = resolveDisplayText(AppLocalizations::orEnglish(this), message_, userId_);
        remeasure();
    } else if (event->type() == QEvent::FontChange) {
        remeasure();
    }
}

// A non-empty type decides alone, so external_user_joined gives false here although parseStyle()
// gives it the join look.
bool ChatSystemEventWidget::isInviteOrJoinEvent(const ChatMessage& message) {
    if (message.systemEventType && !message.systemEventType->isEmpty()) {
        // The type wins over whatever the text says.
        return *message.systemEventType == QLatin1String("member_invited") ||
               *message.systemEventType == QLatin1String("member_joined");
    }
    // Reached only without a type. Lowercasing makes the search ignore case, so "Joined" at the
    // start of a sentence counts as well.
    const QString text = message.content.toLower();
    return text.contains(QLatin1String("invited")) || text.contains(QLatin1String("joined")) ||
           text.contains(QLatin1String("accepted"));
}

// Unlike isInviteOrJoinEvent(), a type missing from the table does not end the search: the content
// is still looked through, and generic is left for when that finds nothing either.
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
    // Tested before the join words, so a text holding both, such as "Ann accepted; Bob was
    // invited", gets the invite look.
    if (text.contains(QLatin1String("invited"))) {
        return SystemEventStyle::invite;
    }
    if (text.contains(QLatin1String("joined")) || text.contains(QLatin1String("accepted"))) {
        return SystemEventStyle::join;
    }
    return SystemEventStyle::generic;
}

// Typed events get a sentence built from the translations and the names. Whatever has no branch
// here, or lacks the name its sentence needs, falls back to the message's own text or to a wording
// without a name.
QString ChatSystemEventWidget::resolveDisplayText(const AppLocalizations& texts,
                                                  const ChatMessage& message,
                                                  const QString& userId) {
    const bool mine = !userId.isEmpty() && userId == message.senderId;
    const QString own = messageTextFactsFor(message.content)->plainText().trimmed();
    const QString sender = message.senderName.trimmed();
    const QString target = targetName(message);
    const auto call = [&](const QString& label) {
        // Tests whether a duration is present, not its value, so a call of 0 seconds still shows
        // one.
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
        // On the caller's side the name shown is the target's, who missed the call; on the other
        // side it is the sender's, who made it.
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
            // This string takes no arguments, so its placeholders are filled in here; a
            // translation may put {actor} and {bot} in either order.
            QString text = texts.conversationTexts().system_member_added_bot();
            return text.replace(QLatin1String("{actor}"), sender)
                .replace(QLatin1String("{bot}"), target);
        }
        return texts.conversationTexts().system_bot_was_added(target);
    }
    // An invite sent by somebody else skips this and shows the message's own text, as joins and
    // created conversations do.
    if (isType(message, "member_invited") && mine) {
        // English in both languages.
        return target.isEmpty()
                   ? QStringLiteral("You invited a member to the group")
                   : QStringLiteral("You invited ") + target + QStringLiteral(" to the group");
    }
    return own;
}

// The side matters for voice calls alone; the other styles have one icon for both.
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
    // Hours 0 and 12 both leave remainder 0 and must read 12, while 13 becomes 1.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // Minutes are padded to two digits, so five past one in the afternoon is "1:05 PM"; the hour
    // is not padded.
    return QString::number(hour) + QLatin1Char(':') +
           QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString ChatSystemEventWidget::text() const {
    return text_;
}

QString ChatSystemEventWidget::timeText() const {
    return time_;
}
