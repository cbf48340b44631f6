/*
 * Builds the visible parts of the assistant chat: the greeting, the thinking row, the error banner
 * and the message list. In the list, setMessages compares new and old rows by id and either
 * reloads the list or refreshes single rows, and the list then calls back into buildRow. That
 * method keeps a row's bubble where it can, since an answer being typed out changes often, and
 * builds a new one otherwise. Messages are stored oldest first while the list counts from the
 * newest, so indexes are mirrored between the two. The end of a scroll near the oldest row asks
 * for older messages.
 */
#include "features/ask/presentation/widgets/ask_chat_parts.h"

#include "common_widget/common_svg.h"
#include "common_widget/loading/animated_dots.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/domain/entities/chat_message.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/thinking_animations.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace ask {

namespace {

// buildRow hands a recycled loader back untouched, which relies on the two kinds staying distinct.
constexpr int kRowKindMessage = 0;
constexpr int kRowKindLoader = 1;
constexpr int kThinkingAvatar = 35;
const QString kDefaultAvatar = QStringLiteral("assets/svgs/ai_avatar/default.svg");

QWidget* windowOrSelf(const QWidget* widget) {
    return widget->window() ? widget->window() : const_cast<QWidget*>(widget);
}

} // namespace

// Gives the first word of the name: "  Anna  Maria " becomes "Anna". An empty or blank name gives
// an empty string, which selects the greeting without a name.
QString askGreetingFirstName(const QString& userName) {
    const QString trimmed = userName.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // value(0) yields an empty string on an empty list, where at(0) would assert.
    return trimmed.split(whiteSpace, Qt::SkipEmptyParts).value(0);
}

QString askGreetingTitle(const AppLocalizations& texts, const QString& userName) {
    const QString first = askGreetingFirstName(userName);
    return first.isEmpty() ? texts.askTexts().ask_hi_there() : texts.askTexts().ask_hi_name(first);
}

// Known status keys become translated texts; any other message passes through as it came.
QString askThinkingText(const AppLocalizations& texts, const QString& message) {
    QString text = message;
    if (message == QLatin1String("searching_conversation")) {
        text = texts.askTexts().ask_searching_conversation();
    } else if (message == QLatin1String("searching_note")) {
        text = texts.askTexts().ask_searching_note();
    } else if (message == QLatin1String("searching_memory")) {
        text = texts.askTexts().ask_searching_memory();
    } else if (message == QLatin1String("generating_response")) {
        text = texts.askTexts().ask_generating_response();
    } else if (message == QLatin1String("rewriting_query")) {
        text = texts.askTexts().ask_rewriting_query();
    }
    // The thinking row draws its own animated dots, so written ones would show twice. "Reading
    // files ..." loses three characters here and the space left behind in the loop below. One
    // group of three is removed, so six dots would leave three.
    if (text.endsWith(QLatin1String("..."))) {
        text.chop(3);
    }
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    return text;
}

// ---- greeting ----

AskGreeting::AskGreeting(ProviderContainer& container, QWidget* composer, QWidget* parent)
    : QWidget(parent), container_(container), composer_(composer) {
    setObjectName(QStringLiteral("askGreeting"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* greeting = new QWidget;
    auto* lines = new QVBoxLayout(greeting);
    lines->setContentsMargins(16, 0, 16, 0);
    lines->setSpacing(8);
    title_ = new QLabel(greeting);
    title_->setObjectName(QStringLiteral("askGreetingTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    subtitle_ = new QLabel(greeting);
    subtitle_->setObjectName(QStringLiteral("askGreetingSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);
    lines->addWidget(title_);
    lines->addWidget(subtitle_);

    // Without a composer the greeting is centred between two stretches; with one, both sit in a
    // scroll area so that a low window can still reach the composer.
    if (!composer_) {
        column_ = greeting;
        outer->addStretch(1);
        outer->addWidget(greeting);
        outer->addStretch(1);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the inner widget fill the viewport, which gives the stretches around the greeting
        // and the composer room to centre them.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto* inner = new QWidget;
        inner->setAutoFillBackground(false);
        auto* centre = new QHBoxLayout(inner);
        centre->setContentsMargins(16, 0, 16, 0);
        column_ = new QWidget(inner);
        column_->setObjectName(QStringLiteral("askGreetingColumn"));
        // In a viewport wider than this the layout centres the column, leaving equal space on both
        // sides.
        column_->setMaximumWidth(kMaxColumnWidth);
        auto* stack = new QVBoxLayout(column_);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(24);
        stack->addStretch(1);
        stack->addWidget(greeting);
        // The greeting's column becomes the composer's parent and deletes it along with itself, so
        // a composer that should outlive the greeting must be given another parent first.
        composer_->setParent(column_);
        stack->addWidget(composer_);
        stack->addStretch(1);
        centre->addWidget(column_, 1);
        scroll->setWidget(inner);
        outer->addWidget(scroll);
    }
    // Both calls dereference the labels, so they come after the layout is built.
    retranslate();
    restyle();
}

QString AskGreeting::title() const {
    return title_->text();
}

void AskGreeting::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const std::optional<User>& user = container_.read(authStateProvider);
    title_->setText(askGreetingTitle(texts, user ? user->name : QString()));
    subtitle_->setText(texts.askTexts().ask_how_can_i_help());
}

void AskGreeting::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor text = theme.colorScheme.onSurface;
    const QColor secondary = theme.colorScheme.onSurfaceVariant();
    // HexArgb carries the colour's alpha into the style sheet; the plain name() would drop it.
    title_->setStyleSheet(QStringLiteral("font-size: 32px; font-weight: 700; color: %1;")
                              .arg(text.name(QColor::HexArgb)));
    subtitle_->setStyleSheet(
        QStringLiteral("font-size: 16px; color: %1;").arg(secondary.name(QColor::HexArgb)));
}

void AskGreeting::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void AskGreeting::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

// ---- thinking row ----

AskThinkingRow::AskThinkingRow(ProviderContainer& container, const QString& message,
                               const std::optional<QString>& avatarUrl, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("askThinkingRow"));
    // Worked out once, from the parent's language: a new status or language needs a new row.
    text_ = askThinkingText(AppLocalizations::orEnglish(parent), message);
    // A missing and an empty address both fall back to the bundled avatar.
    avatar_ = avatarUrl && !avatarUrl->isEmpty() ? *avatarUrl : kDefaultAvatar;
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    auto* icon = new ShakingIcon(container, avatar_, this);
    icon->setObjectName(QStringLiteral("askThinkingAvatar"));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(5);
    auto* wave = new WaveColorText(text_, this);
    wave->setObjectName(QStringLiteral("askThinkingText"));
    row->addWidget(wave, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    auto* dots = new AnimatedDots(14, 2000, this);
    dots->setObjectName(QStringLiteral("askThinkingDots"));
    row->addWidget(dots, 0, Qt::AlignVCenter);
    row->addStretch(1);
    Q_UNUSED(kThinkingAvatar);
    // Needs the layout set above. The row may not be in its final window yet, so resizeEvent
    // places it again.
    place();
}

// Goes by the width of the window, not of the row, so a narrow chat column in a wide window is
// still indented.
bool AskThinkingRow::isIndented() const {
    return windowOrSelf(this)->width() >= kIndentFromWidth;
}

void AskThinkingRow::place() {
    const int indent = isIndented() ? kIndent : 0;
    layout()->setContentsMargins(indent, 4, indent, 4);
}

void AskThinkingRow::resizeEvent(QResizeEvent* event) {
    place();
    QWidget::resizeEvent(event);
}

// ---- error banner ----

AskErrorBanner::AskErrorBanner(const QString& error, std::function<void()> onDismiss,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("askErrorBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(8);
    auto* icon =
        new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 20, 20, QColor(), this);
    icon->setObjectName(QStringLiteral("askErrorIcon"));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    text_ = new QLabel(error, this);
    text_->setWordWrap(true);
    text_->setObjectName(QStringLiteral("askErrorText"));
    row->addWidget(text_, 1);
    // English in both languages.
    auto* dismiss = new QPushButton(QStringLiteral("Dismiss"), this);
    dismiss->setObjectName(QStringLiteral("askErrorDismiss"));
    dismiss->setCursor(Qt::PointingHandCursor);
    dismiss->setFlat(true);
    // The banner does not hide itself on a click; removing it is up to the callback, which may be
    // empty. With this as the context, the connection ends with the banner.
    connect(dismiss, &QPushButton::clicked, this, [onDismiss = std::move(onDismiss)] {
        if (onDismiss) {
            onDismiss();
        }
    });
    dismiss_ = dismiss;
    row->addWidget(dismiss, 0, Qt::AlignVCenter);
    // Comes last because restyle() uses both text_ and dismiss_.
    restyle();
}

QString AskErrorBanner::error() const {
    return text_->text();
}

void AskErrorBanner::restyle() {
    const QColor error = ThemeController::themeOf(this).colorScheme.error;
    // Found by object name, so the name given in the constructor must stay the same as this one.
    if (auto* icon = findChild<CommonSvg*>(QStringLiteral("askErrorIcon"))) {
        icon->setColor(error);
    }
    text_->setStyleSheet(QStringLiteral("color: %1;").arg(error.name()));
    dismiss_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 10px; "
                       "font-weight: 600; }")
            .arg(error.name()));
}

void AskErrorBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor wash = ThemeController::themeOf(this).colorScheme.error;
    // A tenth of full opacity, so what lies behind the banner shows through the wash.
    wash.setAlphaF(0.1);
    painter.fillRect(rect(), wash);
}

void AskErrorBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

// ---- message list ----

namespace {

// The people a row shows besides its message.
struct RowPeople {
    std::optional<QString> assistantName;
    std::optional<QString> assistantAvatar;
    QString userName;
    std::optional<QString> userAvatar;
    // Decides whether a row may keep its bubble. A detail of a person that the bubble shows must
    // be a field here, or a kept bubble would go on showing the old value.
    bool operator==(const RowPeople&) const = default;
};

// One message row: keeps its bubble while the message, its streaming flag and the people
// stay the same.
class AskMessageRow : public QWidget {
public:
    explicit AskMessageRow(QWidget* parent = nullptr) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Its own layer: a changed row repaints without the others.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    // A row without a bubble matches nothing, so a fresh row falls through to fill().
    bool shows(const MessageList::Item& item, bool streaming, const RowPeople& people) const {
        return bubble_ && item_ == item && streaming_ == streaming && people_ == people;
    }

    // Takes over the bubble, which addWidget makes a child of the row, and records what it was
    // built from for the next comparison.
    void fill(AskMessageBubble* bubble, MessageList::Item item, bool streaming, RowPeople people) {
        if (bubble_) {
            // deleteLater() takes effect back in the event loop; hiding the old bubble now keeps
            // it from being laid out beside the new one until then.
            bubble_->hide();
            bubble_->deleteLater();
        }
        bubble_ = bubble;
        item_ = std::move(item);
        streaming_ = streaming;
        people_ = std::move(people);
        layout()->addWidget(bubble);
        // The new bubble may differ in height, so the surrounding layout is told to ask again.
        updateGeometry();
    }

    AskMessageBubble* bubble() const { return bubble_; }

    // The answer this row types out grew: its bubble takes the text in place.
    bool takeStreamed(const MessageList::Item& item, bool streaming, const RowPeople& people) {
        // takeStreamedText() is tested last because it changes the bubble: it must run only once
        // the row is known to show the same answer, still streaming, with the same people. If it
        // refuses, the caller goes on to build a new bubble.
        if (!bubble_ || !streaming || !streaming_ || !item_ || !item || item_->id != item->id ||
            !(people_ == people) || !bubble_->takeStreamedText(*item)) {
            return false;
        }
        item_ = item;
        return true;
    }

    // The answer this row typed out settled under its server id: the bubble keeps its text.
    bool takeSettled(const MessageList::Item& item, bool streaming, const RowPeople& people) {
        // Unlike takeStreamed(), this does not compare ids, since settling replaces the id. It
        // needs a row that was streaming and an item that no longer is; the bubble itself has the
        // last word.
        if (!bubble_ || streaming || !streaming_ || !item || !(people_ == people) ||
            !bubble_->settleStreamed(*item)) {
            return false;
        }
        item_ = item;
        streaming_ = false;
        return true;
    }

private:
    // Becomes null by itself if the bubble is destroyed elsewhere, and the row then counts as
    // empty.
    QPointer<AskMessageBubble> bubble_;
    MessageList::Item item_;
    bool streaming_ = false;
    RowPeople people_;
};

class AskLoaderRow : public QWidget {
public:
    explicit AskLoaderRow(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("askOlderLoader"));
        setFixedHeight(48);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ThemeController::themeOf(this).colorScheme.primary, 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // A 20 px ring in the middle of the row: at the fixed height of 48 its top lies at 24 - 10
        // = 14.
        const QRectF ring(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
        // Qt counts in sixteenths of a degree, counter-clockwise from three o'clock. The arc
        // starts at the top and sweeps 270 degrees, leaving the upper right quarter open.
        painter.drawArc(ring, 90 * 16, 270 * 16);
    }
};

// Takes a snapshot each time a row is built. The assistant's name and avatar stay unset until the
// behaviour has loaded and is present; without a user the name is empty.
RowPeople currentPeople(ProviderContainer& container) {
    RowPeople people;
    const AsyncValue<std::optional<BotBehavior>>& behavior = container.read(botBehaviorProvider);
    if (behavior.hasValue() && behavior.value()) {
        people.assistantName = behavior.value()->name;
        if (behavior.value()->profile && !behavior.value()->profile->url.isEmpty()) {
            people.assistantAvatar = behavior.value()->profile->url;
        }
    }
    const std::optional<User>& user = container.read(authStateProvider);
    if (user) {
        people.userName = user->name;
        people.userAvatar = user->profilePhoto;
    }
    return people;
}

} // namespace

AskMessageList::AskMessageList(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), list_(new PositionedList(this)),
      scroll_(new ItemScrollController) {
    setObjectName(QStringLiteral("askMessageList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list_);
    // Index 0 is the newest message, at the bottom, and higher indexes go up towards older ones.
    list_->setReversed(true);
    list_->setPadding(QMargins(0, 12, 0, 12));
    restyle();
    list_->setScrollController(scroll_);
    PositionedList::Delegate delegate;
    // The loader takes the index after the last message, which puts it above the oldest one.
    delegate.itemCount = [this] { return int(messages_.size()) + (isLoading_ ? 1 : 0); };
    delegate.itemKey = [this](int index) {
        const int n = int(messages_.size());
        if (index >= n) {
            return QStringLiteral("older-loader");
        }
        // Mirrors the index: with three messages, index 0 reads item 2, the newest, and index 2
        // reads item 0. Index 3 would be the loader, caught above.
        return messages_.items().at(n - 1 - index)->id;
    };
    delegate.itemKind = [this](int index) {
        return index >= int(messages_.size()) ? kRowKindLoader : kRowKindMessage;
    };
    delegate.build = [this](int index, QWidget* recycled) { return buildRow(index, recycled); };
    list_->setDelegate(std::move(delegate));
    connect(list_, &PositionedList::scrollNotification, this,
            [this](const ListScrollNotification& notification) {
                // The check for older messages waits until a scroll has ended instead of running
                // at each step.
                if (notification.kind == ListScrollNotification::Kind::end &&
                    notification.depth == 0) {
                    onScroll();
                }
            });
}

AskMessageList::~AskMessageList() {
    // The constructor creates the controller and lends it to the list; this widget owns it.
    delete scroll_;
}

void AskMessageList::restyle() {
    list_->setBackgroundColor(ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
}

void AskMessageList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

// Replaces the rows with as little work as possible: a changed set of ids or a toggled loader
// reloads the list, otherwise just the rows that differ are refreshed.
void AskMessageList::setMessages(const MessageList& messages, bool isLoading,
                                 std::optional<QString> streamingMessageId) {
    // The size is compared first, so both lists can be indexed with the same i in the lambda.
    const bool sameRows = messages.size() == messages_.size() && isLoading == isLoading_ && [&] {
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (messages.items().at(i)->id != messages_.items().at(i)->id) {
                return false;
            }
        }
        return true;
    }();
    // Kept for the comparison below. The members are overwritten before the list is told, because
    // its delegate reads them when it rebuilds rows.
    const MessageList previous = messages_;
    const std::optional<QString> previousStreaming = streamingId_;
    messages_ = messages;
    isLoading_ = isLoading;
    streamingId_ = std::move(streamingMessageId);
    // A streamed answer that settles under a new id comes this way too; takeSettled() can still
    // save its bubble.
    if (!sameRows) {
        list_->reload();
        return;
    }
    const int n = int(messages_.size());
    for (int i = 0; i < n; ++i) {
        const MessageList::Item& now = messages_.items().at(i);
        // True for a row that starts or stops streaming. When the streaming id goes from "a" to
        // none, row "a" compares true with false and is refreshed even if its message is the same.
        const bool streamingChanged = (previousStreaming == now->id) != (streamingId_ == now->id);
        if (now != previous.items().at(i) || streamingChanged) {
            list_->refreshItem(n - 1 - i);
        }
    }
}

QWidget* AskMessageList::buildRow(int index, QWidget* recycled) {
    const int n = int(messages_.size());
    if (index >= n) {
        return recycled ? recycled : new AskLoaderRow;
    }
    const MessageList::Item& item = messages_.items().at(n - 1 - index);
    const bool streaming = streamingId_ && *streamingId_ == item->id;
    RowPeople people = currentPeople(container_);
    // Gives null both for no widget and for one of another type; either way a new row is made.
    auto* row = dynamic_cast<AskMessageRow*>(recycled);
    if (!row) {
        row = new AskMessageRow;
    }
    // Tried from the least work to the most: an unchanged row, then new text for the same answer,
    // then a settled answer, and last a new bubble.
    if (row->shows(item, streaming, people) || row->takeStreamed(item, streaming, people)) {
        return row;
    }
    if (row->takeSettled(item, streaming, people)) {
        // The settled answer has a new id, so the name that carries it has to follow.
        row->bubble()->setObjectName(QStringLiteral("askBubble:") + item->id);
        return row;
    }
    AskMessageBubble::Inputs inputs;
    inputs.message = *item;
    const QPointer<AskMessageList> self(this);
    // The bubble may call this after the list is gone, hence the guarded pointer. The message is
    // captured as a copy because item refers into messages_, which setMessages() replaces.
    inputs.onRetry = [self, message = *item] {
        if (self && self->retry_) {
            QCoro::Task<void> retrying = self->retry_(message);
        }
    };
    inputs.assistantName = people.assistantName;
    inputs.assistantAvatar = people.assistantAvatar;
    inputs.userName = people.userName;
    inputs.userAvatar = people.userAvatar;
    inputs.streaming = streaming;
    auto* bubble = new AskMessageBubble(container_, std::move(inputs));
    bubble->setObjectName(QStringLiteral("askBubble:") + item->id);
    // Counts bubbles really built; rows that kept theirs returned earlier.
    ++bubblesBuilt_;
    // people is moved from here, so the inputs above had to copy from it first.
    row->fill(bubble, item, streaming, std::move(people));
    return row;
}

// Tells how many pixels of the oldest row, or of the loader while it shows, lie beyond the
// viewport's upper edge. An empty list gives 0; no value means that the row is not among the
// positions the list reports.
std::optional<int> AskMessageList::pixelsBeyondOldest() const {
    const int total = int(messages_.size()) + (isLoading_ ? 1 : 0);
    if (total == 0) {
        return 0;
    }
    for (const ItemPosition& position : list_->itemPositions()) {
        if (position.index == total - 1) {
            // Edges are fractions of the list's height: a trailing edge of 1.25 in a list 800 px
            // high gives 0.25 * 800 = 200. An edge of 0.6 gives -320, which is raised to 0.
            const double beyond = (position.itemTrailingEdge - 1.0) * list_->height();
            return std::max(0, int(beyond));
        }
    }
    return std::nullopt;
}

void AskMessageList::onScroll() {
    const std::optional<int> beyond = pixelsBeyondOldest();
    // No value means the oldest row is too far away to count as near. The callback can come again
    // at each scroll end within range, even while the loader shows, so it has to cope with
    // repeats.
    if (beyond && *beyond < kLoadMoreWithinPx && onNearOldest_) {
        onNearOldest_();
    }
}

void AskMessageList::scrollToNewestSoon() {
    const QPointer<AskMessageList> self(this);
    // Deferred to the event loop, so messages set in the same turn are in place first. Emptiness
    // is therefore tested when the timer fires, not when the scroll is requested.
    QTimer::singleShot(0, this, [self] {
        if (!self || self->messages_.isEmpty()) {
            return;
        }
        // Index 0 is the newest message; the scroll runs on its own and is not awaited.
        QCoro::Task<void> scrolling =
            self->list_->scrollTo(0, 0, std::chrono::milliseconds(kScrollToNewestMs));
    });
}

} // namespace ask
