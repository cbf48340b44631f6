/*
 * Draws one message row behind its bubble, adding a timed flash and a focus ring, and gives screen
 * readers a list item whose name is built from the message. The owner puts the bubble in and
 * records what it shows; sizing, painting and the spoken name all read that state and cope with a
 * row that has neither yet. Turning the highlight on starts a repeating timer that only asks for
 * repaints, and each paint works out the flash strength from the elapsed time. The timer stops
 * itself when the flash is over.
 */
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "common_widget/accessibility/keyboard_focus.h"

#include "features/conversation/presentation/utils/message_text_facts.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/text/mention_parser.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr std::int64_t kRowFlashFrameMs = 16;
// Space above and below the bubble; the size methods add it twice and resizeEvent takes it off
// twice, so the three must agree.
constexpr int kRowVerticalPadding = 2;

// The row as a list item of the message list, its bubble's controls as its children.
class MessageRowAccessible final : public QAccessibleWidget {
public:
    explicit MessageRowAccessible(ChatPageMessageRow* row)
        : QAccessibleWidget(row, QAccessible::ListItem) {}

    // The name is built anew on each query, so it follows whatever message the row was last filled
    // with.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const ChatPageMessageRow*>(widget())->spokenText();
        }
        return QAccessibleWidget::text(kind);
    }
    // Selection mirrors the keyboard focus, as the row has no selection state of its own.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.selectable = true;
        state.selected = widget()->hasFocus();
        return state;
    }
};

// Returning null for other classes leaves them to Qt's remaining factories. The class name is
// compared as text, so renaming the row class must change it here too.
QAccessibleInterface* messageRowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("ChatPageMessageRow") && object && object->isWidgetType()) {
        return new MessageRowAccessible(static_cast<ChatPageMessageRow*>(object));
    }
    return nullptr;
}

} // namespace

ChatPageMessageRow::ChatPageMessageRow(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    // A function-local static runs its initializer once, so the factory is installed with the
    // first row and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(messageRowFactory);
        return true;
    }();
    Q_UNUSED(accessible);
}

QString ChatPageMessageRow::spokenText() const {
    const MessageList::Item& item = shown_.message;
    if (!item) {
        return {};
    }
    const ChatMessage& message = *item;
    QString body;
    if (message.isDeleted) {
        // A deleted message speaks its tombstone label alone; neither its text nor its attachment
        // names are read out.
        body = ChatReportMessageBubble::tombstoneLabel(message.autoDeleteSeconds, this);
    } else {
        // Mention tokens are stripped and runs of whitespace collapsed, so a message over several
        // lines is heard as one phrase.
        body = stripMentionTokens(messageTextFactsFor(message.content)->plainText()).simplified();
        for (const Attachment& attachment : message.attachments) {
            const QString name = attachment.fileName.value_or(QString());
            if (!name.isEmpty()) {
                body += (body.isEmpty() ? QString() : QStringLiteral(", ")) + name;
            }
        }
    }
    // The text leads: a name that starts with a person's reads like a row of a member
    // picker, and the reader hears what was said first.
    QStringList parts;
    // Empty parts are dropped so that no stray comma is left. Text "Hi" with a file a.pdf from Ann
    // gives "Hi, a.pdf, Ann" and then the time.
    for (const QString& part :
         {body, message.senderName, UtilDateTimeParser::formatClockTimeAmPm(message.createdAt)}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    if (message.status == MessageStatus::failed) {
        parts << AppLocalizations::orEnglish(this).conversationTexts().bubble_message_failed();
    }
    return parts.join(QStringLiteral(", "));
}

bool ChatPageMessageRow::focusNextPrevChild(bool next) {
    // The hook gets the first say; when it is unset or returns false, Qt's usual Tab order
    // applies.
    if (focusLeave_ && focusLeave_(next)) {
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

ChatPageMessageRow::~ChatPageMessageRow() {
    stopFlash();
}

double ChatPageMessageRow::flashIntensity(double t) {
    // A late tick can arrive past the end; clamping makes it 1, which yields 0 and not a negative
    // strength.
    t = std::clamp(t, 0.0, 1.0);
    constexpr double rise = 0.16;
    constexpr double hold = 0.30;
    if (t < rise) {
        // Halfway up, at t = 0.08, u is 0.5 and the strength is already 1 - 0.125 = 0.875.
        const double u = t / rise;
        return 1 - (1 - u) * (1 - u) * (1 - u); // ease out
    }
    if (t < rise + hold) {
        return 1;
    }
    // The fall spans the remaining 0.54: at t = 0.73, u is 0.5 and the strength is still 0.875.
    const double u = (t - rise - hold) / (1 - rise - hold);
    return 1 - u * u * u; // ease in
}

double ChatPageMessageRow::currentFlashIntensity() const {
    // The row stays highlighted after its flash has ended, so the timer id is what tells whether a
    // flash is running.
    if (!highlighted_ || flashTicker_ == 0) {
        return 0;
    }
    const std::int64_t elapsed = container_.timeSource().elapsedMs() - flashStartMs_;
    return flashIntensity(double(elapsed) / double(flashMs));
}

void ChatPageMessageRow::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) {
        return;
    }
    highlighted_ = highlighted;
    // Cancels a running flash in both directions: turning off ends it at once, and turning on
    // never leaves two timers behind.
    stopFlash();
    if (highlighted_) {
        // A new flash each time the row turns on.
        TimeSource& time = container_.timeSource();
        flashStartMs_ = time.elapsedMs();
        flashTicker_ = time.periodic(kRowFlashFrameMs, this, [this] {
            if (container_.timeSource().elapsedMs() - flashStartMs_ >= flashMs) {
                stopFlash();
            }
            // Also runs on the tick that stopped the timer: that last repaint, at strength 0,
            // clears the tint.
            update();
        });
    }
    update();
}

void ChatPageMessageRow::stopFlash() {
    // Zero means no timer, which makes repeated calls harmless, including the one from the
    // destructor.
    if (flashTicker_ != 0) {
        container_.timeSource().cancel(flashTicker_);
        flashTicker_ = 0;
    }
}

QSize ChatPageMessageRow::sizeHint() const {
    if (!bubble_) {
        return {0, 0};
    }
    const QSize inner = bubble_->sizeHint();
    return {inner.width(), inner.height() + 2 * kRowVerticalPadding};
}

bool ChatPageMessageRow::hasHeightForWidth() const {
    return true;
}

int ChatPageMessageRow::heightForWidth(int width) const {
    if (!bubble_) {
        return 0;
    }
    // A bubble whose height does not depend on the width falls back to its size hint. A bubble 40
    // high makes a row of 44.
    const int inner = bubble_->hasHeightForWidth() ? bubble_->heightForWidth(width)
                                                   : bubble_->sizeHint().height();
    return inner + 2 * kRowVerticalPadding;
}

bool ChatPageMessageRow::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        update();
    }
    // The bubble has no layout above it: pass its new size on, so the list measures the
    // row again (a link card or a picture arriving, a first layout after the row was built).
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QWidget::event(event);
}

void ChatPageMessageRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (bubble_) {
        bubble_->setGeometry(0, kRowVerticalPadding, width(), height() - 2 * kRowVerticalPadding);
    }
}

void ChatPageMessageRow::paintEvent(QPaintEvent*) {
    const double intensity = currentFlashIntensity();
    const bool focused = hasFocus();
    if (intensity <= 0 && !focused) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (focused) {
        // Around the bubble's box, where the row has one, else the row.
        QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (const auto* bubble = qobject_cast<const ChatReportMessageBubble*>(bubble_)) {
            const MessageBubbleShell* shell = bubble->shell();
            if (shell && shell->isVisible() && !shell->boxRect().isEmpty()) {
                const QRect box = shell->boxRect();
                // The box is in the shell's coordinates, so it is mapped to the row's, given 3
                // pixels of air and cut to the row. A box starting at x = 0 goes to -3, is cut to
                // 1 and drawn from 0.
                ring = QRectF(QRect(shell->mapTo(this, box.topLeft()), box.size()))
                           .adjusted(-3, -3, 3, 3)
                           .intersected(QRectF(rect()).adjusted(1, 1, -1, -1));
            }
        }
        keyboard_focus::drawRing(painter, this, ring.adjusted(-1, -1, 1, 1), 15);
    }
    if (intensity <= 0) {
        return;
    }
    QColor colour = palette().color(QPalette::Highlight);
    // A dark window needs a stronger tint to show: full strength is 22 % opaque there and 12 % on
    // a light one.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    colour.setAlphaF(intensity * (dark ? 0.22 : 0.12));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, colour);
}
