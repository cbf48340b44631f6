/*
 * Shows who is typing, as avatars, a text and animated dots, on a rounded box. The message list
 * state feeds apply(), which rebuilds the content only when the users differ and then settles
 * visibility together with the suppressed flag. The dots widget runs its own ticker while shown
 * and works out its dot count from elapsed time, so the indicator itself does no animation.
 */
#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"

#include "common_widget/images/common_cached_avatar.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The tallest content (a name over the dots) and the row around it: 6 px outside and
// 4 px of padding above and below.
constexpr int kTypingContentHeight = 26;
// 26 + 2 * (6 + 4) = 46 px, used for one user and for several, so the row keeps its height when
// people join or leave.
constexpr int kTypingRowHeight = kTypingContentHeight + 2 * (6 + 4);
constexpr QRgb kTypingDotColor = 0xFF979DD6;
constexpr qreal kTypingDotSize = 5.0;
constexpr std::int64_t kTypingDotFrameMs = 50;
} // namespace

ChatTypingIndicator::ChatTypingIndicator(ProviderContainer& container, const QString& slug,
                                         QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("chatTypingIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* outer = new QHBoxLayout(this);
    // 16 px from the left edge, 6 above and below; the box itself pads 8 x 4.
    outer->setContentsMargins(16 + 8, 6 + 4, 8, 6 + 4);
    outer->setSpacing(0);
    // The stretch stays last: rebuild() inserts the content at index 0, which holds it to the
    // left.
    outer->addStretch();
    // Applies the state already present, so typing that began before this widget existed shows
    // without waiting for the next change.
    apply(container.read(messageListProvider(slug)).state().typingUsers);
    container.listen(messageListProvider(slug), this,
                     [this](const MessageState& state) { apply(state.typingUsers); });
}

QString ChatTypingIndicator::summaryLabel(const AppLocalizations& texts,
                                          const QList<TypingUser>& users) {
    // Names at most two users and counts the rest: five users give "A, B +3" inside the localized
    // sentence. A blank name becomes the unknown-member text.
    QStringList names;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, users.size()); ++i) {
        const QString name = users[i].name.trimmed();
        names.append(name.isEmpty() ? texts.conversationTexts().unknown_member() : name);
    }
    QString who = names.join(QStringLiteral(", "));
    if (users.size() > 2) {
        who += QStringLiteral(" +") + QString::number(users.size() - 2);
    }
    return texts.conversationTexts().chat_are_typing(who);
}

QString ChatTypingIndicator::summaryText() const {
    if (users_.isEmpty()) {
        return {};
    }
    // A single user is shown by name alone, without the typing sentence; the dots below it carry
    // that meaning.
    if (users_.size() == 1) {
        const QString name = users_.first().name.trimmed();
        return name.isEmpty()
                   ? AppLocalizations::orEnglish(this).conversationTexts().unknown_member()
                   : name;
    }
    return summaryLabel(AppLocalizations::orEnglish(this), users_);
}

void ChatTypingIndicator::apply(const QList<TypingUser>& users) {
    // Other changes to the message state arrive here too. Comparing the users first keeps those
    // from recreating the avatars and restarting the dots.
    if (users != users_ || !content_) {
        users_ = users;
        rebuild();
    }
    updateShown();
}

void ChatTypingIndicator::setSuppressed(bool suppressed) {
    suppressed_ = suppressed;
    updateShown();
}

void ChatTypingIndicator::updateShown() {
    const bool shown = !users_.isEmpty() && !suppressed_;
    setVisible(shown);
    // Visibility is set on every call, but the signal goes out only when the combined result
    // flips, and after the widget has already changed.
    if (shown != shown_) {
        shown_ = shown;
        emit shownChanged(shown);
    }
}

QSize ChatTypingIndicator::sizeHint() const {
    return {QWidget::sizeHint().width(), kTypingRowHeight};
}

int ChatTypingIndicator::avatarCount() const {
    return content_ ? int(content_->findChildren<CommonCachedAvatar*>().size()) : 0;
}

QWidget* ChatTypingIndicator::avatar(const TypingUser& user, QWidget* parent) {
    return new CommonCachedAvatar(container_, user.avatar, avatarRadius, user.name, parent);
}

// Places up to three faces, each avatarShift further right. The fixed width is the shifts plus one
// full diameter, so the last face fits exactly. Requires at least one user. Later siblings are
// drawn on top where faces overlap.
QWidget* ChatTypingIndicator::avatarStack(const QList<TypingUser>& users) {
    const int n = int(std::min<qsizetype>(3, users.size()));
    const int diameter = int(2 * avatarRadius);
    auto* stack = new QWidget(content_);
    stack->setFixedSize((n - 1) * avatarShift + diameter, diameter);
    for (int i = 0; i < n; ++i) {
        QWidget* face = avatar(users[i], stack);
        face->setGeometry(i * avatarShift, 0, diameter, diameter);
    }
    return stack;
}

void ChatTypingIndicator::rebuild() {
    // Deleting the content also deletes the label and dots inside it and takes it out of the
    // layout. The pointers are cleared at once because the early return below leaves them unset,
    // and paintEvent() and avatarCount() test content_.
    delete content_;
    content_ = nullptr;
    label_ = nullptr;
    dots_ = nullptr;
    if (users_.isEmpty()) {
        return;
    }
    content_ = new QWidget(this);
    content_->setFixedHeight(kTypingContentHeight);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    const QColor muted = QColor::fromRgba(kTypingDotColor);
    label_ = new QLabel(summaryText(), content_);
    label_->setObjectName(QStringLiteral("typingSummary"));
    QFont small = withTextStyle(label_->font(), appTextTheme(label_).micro);
    label_->setFont(small);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, muted);
    label_->setPalette(palette);
    dots_ = new TypingDotsSequence(container_, muted, kTypingDotSize, content_);
    // One user gets the name above the dots; several get the stacked faces, the sentence and the
    // dots side by side.
    if (users_.size() == 1) {
        row->setSpacing(8);
        row->addWidget(avatar(users_.first(), content_), 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(label_);
        column->addWidget(dots_, 0, Qt::AlignLeft);
        row->addLayout(column);
    } else {
        row->setSpacing(0);
        row->addWidget(avatarStack(users_), 0, Qt::AlignVCenter);
        row->addSpacing(8);
        // Caps the sentence at 320 px, so long names can't push the dots away.
        label_->setText(QFontMetrics(small).elidedText(summaryText(), Qt::ElideRight, 320));
        label_->setToolTip(summaryText());
        row->addWidget(label_);
        row->addSpacing(6);
        row->addWidget(dots_, 0, Qt::AlignVCenter);
        row->addStretch();
    }
    // The cast relies on the constructor having installed a QHBoxLayout as this widget's layout.
    auto* outer = static_cast<QHBoxLayout*>(layout());
    outer->insertWidget(0, content_);
    update();
}

void ChatTypingIndicator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The text is looked up while the content is built, so building it again is what brings in
        // the new language.
        rebuild();
    }
}

void ChatTypingIndicator::paintEvent(QPaintEvent*) {
    if (!content_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // With the layout margins of 24 and 10 px, content at (24, 10) puts the box at (16, 6),
    // leaving the outer spacing clear.
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    // The box hugs the content with 8 x 4 of padding.
    painter.drawRoundedRect(QRectF(content_->geometry().adjusted(-8, -4, 8, 4)), 16, 16);
}

TypingDotsSequence::TypingDotsSequence(ProviderContainer& container, const QColor& dotColor,
                                       qreal dotSize, QWidget* parent)
    : QWidget(parent), container_(container), dotColor_(dotColor), dotSize_(dotSize) {
}

TypingDotsSequence::~TypingDotsSequence() {
    // The widget can be destroyed while its ticker runs, as when rebuild() deletes the content, so
    // the ticker is cancelled here as well as on hiding.
    if (ticker_ != 0) {
        container_.timeSource().cancel(ticker_);
    }
}

// Splits the cycle into thirds: 0 gives 1 dot, 0.4 gives 2 and 0.7 gives 3. The cap matters at
// exactly 1.0, which would otherwise give 4.
int TypingDotsSequence::visibleDotCount(double cycleValue) {
    return std::min(3, int(std::floor(cycleValue * 3)) + 1);
}

int TypingDotsSequence::visibleDots() const {
    const std::int64_t elapsed = container_.timeSource().elapsedMs() - startedMs_;
    // The remainder wraps the time into the current cycle, so late or skipped ticks don't slow the
    // sequence.
    return visibleDotCount(double(elapsed % cycleMs) / double(cycleMs));
}

QSize TypingDotsSequence::sizeHint() const {
    // For 5 px dots this is 27 x 7 px, room for all three, so the layout doesn't move as dots
    // appear.
    return {int(3 * (dotSize_ + 4)), int(dotSize_) + 2};
}

void TypingDotsSequence::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The check prevents a second ticker. Each new showing resets the start time, so the sequence
    // begins again with one dot.
    if (ticker_ == 0) {
        startedMs_ = container_.timeSource().elapsedMs();
        ticker_ = container_.timeSource().periodic(kTypingDotFrameMs, this, [this] { update(); });
    }
}

void TypingDotsSequence::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // No repaints are scheduled while hidden, and clearing the id lets the next show event start a
    // new ticker.
    if (ticker_ != 0) {
        container_.timeSource().cancel(ticker_);
        ticker_ = 0;
    }
}

void TypingDotsSequence::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor_);
    const int shown = visibleDots();
    for (int i = 0; i < shown; ++i) {
        // Dots of 5 px start at 2, 11 and 20, leaving 2 px free at the right of the 27 px width.
        const qreal x = 2 + i * (dotSize_ + 4);
        painter.drawEllipse(QRectF(x, (height() - dotSize_) / 2, dotSize_, dotSize_));
    }
}
