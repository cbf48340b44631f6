// The detail of one archived conversation: header, restore, read-only messages.
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"
#include "features/conversation/presentation/archive/providers/selected_archived_id_notifier.h"
#include "features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/utils/message_reaction_groups.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/text/mention_parser.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// buildRow casts a recycled widget of the system kind to QLabel without a check, so a row that is
// built as some other widget needs a kind of its own here.
constexpr int kArchivedPagingRowKind = 2;
constexpr int kArchivedSystemRowKind = 1;
constexpr int kArchivedBubbleRowKind = 0;
constexpr int kArchivedEmptyRowKind = 3;

// The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 2 it holds
// 80 x 80 pixels while the painter still works in a 40 x 40 box. The ratio has to be set before
// the painter opens, or the avatar would fill just a quarter of the pixmap. The transparent fill
// is needed because a new QPixmap starts with undefined contents.
QPixmap archivedAvatarPixmap(const QString& letter, const QFont& font, qreal ratio) {
    QPixmap pixmap(QSize(40, 40) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintArchivedAvatar(painter, QRect(0, 0, 40, 40), letter, font);
    return pixmap;
}

} // namespace

// Builds the widgets without their texts; the closing retranslate() fills in name, avatar, tooltip
// and watermark. It dereferences the labels, restore_ and watermark_, so it has to stay after
// their creation.
ArchivedDetailView::ArchivedDetailView(ProviderContainer& container, Conversation conversation,
                                       bool asPage, QWidget* parent)
    : QWidget(parent), container_(container), conversation_(std::move(conversation)),
      asPage_(asPage) {
    setObjectName(QStringLiteral("archivedDetailView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(12);
    if (asPage_) {
        auto* back = new QToolButton(this);
        back->setObjectName(QStringLiteral("archivedDetailBack"));
        back->setAutoRaise(true);
        back->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                              QSize(16, 16), devicePixelRatioF(), QColor())));
        // The navigator is looked up at the click, because during construction the widget may not
        // yet sit below one. Without a navigator the click does nothing.
        connect(back, &QToolButton::clicked, this, [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        });
        header->addWidget(back);
    }
    avatar_ = new QLabel(this);
    avatar_->setFixedSize(40, 40);
    header->addWidget(avatar_);
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("archivedDetailName"));
    applyTextStyle(name_, appTextTheme(name_).bodyLargeBold);
    names->addWidget(name_);
    archivedBy_ = new QLabel(this);
    archivedBy_->setObjectName(QStringLiteral("archivedDetailBy"));
    applyTextStyle(archivedBy_, appTextTheme(archivedBy_).bodySmall);
    names->addWidget(archivedBy_);
    header->addLayout(names, 1);
    restore_ = new QToolButton(this);
    restore_->setObjectName(QStringLiteral("archivedRestore"));
    restore_->setAutoRaise(true);
    restore_->setCursor(Qt::PointingHandCursor);
    restore_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/archive_icon.svg"),
                                              QSize(20, 20), devicePixelRatioF(), QColor())));
    restore_->setIconSize(QSize(20, 20));
    // The returned task is dropped when the lambda ends. A QCoro coroutine starts at once and runs
    // on without its handle, which is why restore() has to guard against the view being destroyed
    // meanwhile.
    connect(restore_, &QToolButton::clicked, this,
            [this] { QCoro::Task<void> asking = restore(); });
    header->addWidget(restore_);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* area = new QWidget(this);
    auto* stack = new QGridLayout(area);
    // Message list and watermark share cell (0, 0), so they overlap at full size. The watermark is
    // created second and therefore stacks above the list; being transparent for mouse events, it
    // lets clicks and wheel scrolling through to the messages.
    stack->setContentsMargins(0, 0, 0, 0);
    messages_ = new ArchivedMessageList(container_, conversation_, area);
    stack->addWidget(messages_, 0, 0);
    WatermarkParams params;
    params.fontSize = 13;
    params.gap = 64;
    params.rowSpacing = 56;
    watermark_ = new TiledWatermark(params, area);
    watermark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(watermark_, 0, 0);
    column->addWidget(area, 1);
    retranslate();
}

ArchivedDetailView::~ArchivedDetailView() = default;

// Replaces the conversation in place. The message list decides by itself whether it must start
// over, while the header and the watermark are redone on each call, so a changed name or archive
// date shows even when the slug is the same.
void ArchivedDetailView::setConversation(Conversation conversation) {
    conversation_ = std::move(conversation);
    messages_->setConversation(conversation_);
    retranslate();
}

// Empty on the mobile page, or when either the date or the person is missing; retranslate() then
// hides the label. Both values go into one arg() call, so a name that itself contains "%2" is not
// overwritten with the date.
QString ArchivedDetailView::archivedByText() const {
    if (asPage_ || !conversation_.archivedAt || !conversation_.archivedBy) {
        return {};
    }
    return AppLocalizations::orEnglish(this).conversationTexts().archived_by_line().arg(
        conversation_.archivedBy->name, UtilDateTimeParser::formatDate(*conversation_.archivedAt));
}

// The label alone when there is no archive date, otherwise label, three spaces and the short date.
// The tiled watermark repeats this string.
QString ArchivedDetailView::watermarkText() const {
    const QString label =
        AppLocalizations::orEnglish(this).conversationTexts().archived_watermark();
    if (!conversation_.archivedAt) {
        return label;
    }
    return label + QStringLiteral("   ") +
           UtilDateTimeParser::formatDateShort(*conversation_.archivedAt);
}

// Redoes everything in the header that depends on the conversation as well as on the language, so
// the constructor, setConversation() and changeEvent() share it. It needs conversation_ to be up
// to date first.
void ArchivedDetailView::retranslate() {
    const QString restore = AppLocalizations::orEnglish(this).restore_action();
    restore_->setToolTip(restore);
    restore_->setAccessibleName(restore);
    avatar_->setPixmap(
        archivedAvatarPixmap(conversation_.avatarLetter(), font(), devicePixelRatioF()));
    name_->setText(conversation_.name.value_or(QString()));
    const QString by = archivedByText();
    archivedBy_->setText(by);
    // A hidden label takes no room in the layout, so the name stands alone in its column instead
    // of above an empty line.
    archivedBy_->setVisible(!by.isEmpty());
    // Starts from the parameters the watermark already has, so the font size and gaps set in the
    // constructor survive and just the text changes.
    WatermarkParams params = watermark_->params();
    params.text = watermarkText();
    watermark_->setParams(params);
}

// Asks for confirmation in the side sheet and, once the conversation has been restored, clears the
// selection and leaves the page. The request itself and the removal from the archived list happen
// in the notifier, not here.
QCoro::Task<void> ArchivedDetailView::restore() {
    QPointer<ArchivedDetailView> self(this);
    // Copied before the wait: setConversation() may put another conversation into this view while
    // the sheet is open, and conversation_.id would then name the wrong one.
    const QString id = conversation_.id;
    QCoro::Task<bool> asking = ArchiveConfirmSideSheet::show(this, container_, conversation_, true);
    const bool restored = co_await asking;
    // The view can be destroyed while the sheet is open. No member may be touched after the
    // co_await until self has been tested.
    if (!restored || !self) {
        co_return;
    }
    SelectedArchivedIdNotifier& selected = container_.read(selectedArchivedIdProvider);
    // Cleared just when it still points at the restored conversation, so a row chosen in the
    // meantime stays selected.
    if (selected.state() == id) {
        selected.set(std::nullopt);
    }
    if (asPage_) {
        // The page may have closed itself already when the row left the list.
        Navigator* navigator = Navigator::of(this);
        Route* route = Route::of(this);
        // pop() removes the top route, whichever that is. The isCurrent() test keeps this from
        // closing the page underneath when this one has already gone or is covered by another.
        if (navigator && navigator->canPop() && route && route->isCurrent()) {
            navigator->pop();
        }
    }
}

void ArchivedDetailView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Sets up four stacked pages (blank, spinner, error, list) and the delegate through which the list
// pulls its rows from rows_ and footerRow_. Later changes go through refresh(), which updates
// those two and then calls reload().
ArchivedMessageList::ArchivedMessageList(ProviderContainer& container, Conversation conversation,
                                         QWidget* parent)
    : QWidget(parent), container_(container), conversation_(std::move(conversation)),
      positions_(std::make_unique<ItemPositionsListener>()) {
    setObjectName(QStringLiteral("archivedMessageList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    empty_ = new QWidget(stack_);
    spinner_ = AppLoadingIndicator::centered(35, stack_);
    errorState_ = new QWidget(stack_);
    auto* errorColumn = new QVBoxLayout(errorState_);
    errorColumn->addStretch();
    errorText_ = new QLabel(errorState_);
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorColumn->addWidget(errorText_);
    retry_ = new CommonButton(QString(), errorState_);
    retry_->setButtonWidth(140);
    retry_->setButtonHeight(50);
    retry_->setOnPressed([this] {
        // Runs with the conversation shown at the time of the press, not the one given to the
        // constructor. Without a slug there is no message list to load.
        if (conversation_.slug.isEmpty()) {
            return;
        }
        QCoro::Task<void> loading = container_.read(messageListProvider(conversation_.slug))
                                        .notifier()
                                        .loadMessages({}, true);
        Q_UNUSED(loading);
    });
    errorColumn->addWidget(retry_, 0, Qt::AlignHCenter);
    errorColumn->addStretch();
    list_ = new PositionedList(stack_, &container_.timeSource());
    list_->setObjectName(QStringLiteral("archivedMessages"));
    // Reversed, index 0 stands at the bottom. This fits rows_, which is newest first, and puts the
    // paging row, the highest index, above the oldest message.
    list_->setReversed(true);
    list_->setPadding(QMargins(0, 8, 0, 8));
    list_->setPositionsListener(positions_.get());
    // Rows land after the frame: the top-up looks again once they are laid out.
    positions_->addListener(this, [this] {
        // rows_ is empty whenever the slug is empty, so this test also keeps scheduleTopUp() from
        // reading a message list for an empty slug.
        if (!rows_.isEmpty()) {
            scheduleTopUp();
        }
    });
    // Only the user's scrolling pages here; rows that do not fill the area page through the
    // top-up, which asks once per row count.
    connect(list_, &PositionedList::scrollNotification, this,
            [this](const ListScrollNotification& notification) {
                if (notification.userDriven) {
                    onScrolled();
                }
            });
    PositionedList::Delegate delegate;
    // The paging row is not part of rows_; it is the one index past its end. With 30 messages and
    // footerRow_ set the count is 31 and index 30 is the paging row, which is why the callbacks
    // below and buildRow() compare the index with rows_.size() before they access a message.
    delegate.itemCount = [this] { return int(rows_.size()) + (footerRow_ ? 1 : 0); };
    // A message id stays with its message when a newer one arrives and shifts the indexes, so the
    // key still names the same row. The paging row has a fixed key.
    delegate.itemKey = [this](int index) {
        return index < rows_.size() ? rows_.at(index).first.id : QStringLiteral("paging");
    };
    // The tests run in the same order as in buildRow(): paging row, deleted, system, bubble. A
    // deleted system message is thus an empty row in both; if the orders differed, a widget could
    // be recycled for a row of another type.
    delegate.itemKind = [this](int index) {
        if (index >= rows_.size()) {
            return kArchivedPagingRowKind;
        }
        const ChatMessage& message = rows_.at(index).first;
        if (message.isDeleted) {
            return kArchivedEmptyRowKind;
        }
        return message.messageType == MessageType::system ? kArchivedSystemRowKind
                                                          : kArchivedBubbleRowKind;
    };
    delegate.build = [this](int index, QWidget* recycled) { return buildRow(index, recycled); };
    list_->setDelegate(std::move(delegate));
    // The braces need elements of a single type, hence the cast of list_ to QWidget*.
    for (QWidget* page : {empty_, spinner_, errorState_, static_cast<QWidget*>(list_)}) {
        stack_->addWidget(page);
    }
    column->addWidget(stack_);
    // The slug equals the one already stored, but rows_ is still empty, so setConversation()
    // treats it as a change, subscribes and does the first refresh.
    setConversation(conversation_);
}

ArchivedMessageList::~ArchivedMessageList() = default;

// With the same slug and rows on show it just stores the new data, so the subscription and the
// scroll position are kept. With another slug, or with no rows yet, it starts over: the top-up and
// error marks are cleared, the subscription is replaced, and the list jumps back to the bottom.
void ArchivedMessageList::setConversation(Conversation conversation) {
    const bool changed = conversation.slug != conversation_.slug || rows_.isEmpty();
    conversation_ = std::move(conversation);
    if (!changed) {
        return;
    }
    toppedUpAt_.reset();
    pagingError_.reset();
    // The subscription hangs on a named child object, found again here by that name. It is deleted
    // at once, before the next one is created, so that the list follows one conversation at a time
    // and the name stays unique among the children.
    if (QObject* previous = findChild<QObject*>(QStringLiteral("archivedMessageSubscription"))) {
        delete previous;
    }
    if (!conversation_.slug.isEmpty()) {
        auto* subscription = new QObject(this);
        subscription->setObjectName(QStringLiteral("archivedMessageSubscription"));
        container_.listen(messageListProvider(conversation_.slug), subscription,
                          [this] { refresh(); });
    }
    // Shows what the provider holds right now; the listener above covers later changes. For an
    // empty slug, which has no listener, this call is what brings up the blank page.
    refresh();
    // The newest message shows, not the previous conversation's scroll position.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) {
            list_->jumpTo(0, 0);
        }
    });
}

// Example, oldest first: A1 and A2 from one sender, then B1 from another. The result is B1 with
// the flag, A2 with the flag, A1 without it, so the flag sits on the newest message of a run, the
// lowest one on screen.
QList<std::pair<ChatMessage, bool>>
ArchivedMessageList::rowsOf(const QList<ChatMessage>& oldestFirst) {
    QList<ChatMessage> newestFirst = oldestFirst;
    // The stable sort keeps messages with equal times in the order they came in, so they do not
    // swap places from one refresh to the next.
    std::stable_sort(
        newestFirst.begin(), newestFirst.end(),
        [](const ChatMessage& a, const ChatMessage& b) { return a.createdAt > b.createdAt; });
    QList<std::pair<ChatMessage, bool>> rows;
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        // Because the order is newest first, i - 1 is the message sent after this one. Testing i
        // == 0 first keeps at(-1) from being read.
        const bool footer = i == 0 || newestFirst.at(i - 1).senderId != newestFirst.at(i).senderId;
        rows.append({newestFirst.at(i), footer});
    }
    return rows;
}

// Brings the rows and the visible page in line with the provider's state. Messages take priority:
// once some are loaded the list stays on screen, and a failed load of an older page shows as a
// paging row rather than replacing them with the error page.
void ArchivedMessageList::refresh() {
    if (conversation_.slug.isEmpty()) {
        rows_.clear();
        footerRow_ = false;
        stack_->setCurrentWidget(empty_);
        return;
    }
    const MessageState& state = container_.read(messageListProvider(conversation_.slug)).state();
    if (state.messages.isEmpty()) {
        rows_.clear();
        footerRow_ = false;
        // Loading is tested before the error, so an error still held in the state during another
        // attempt does not hide the spinner.
        if (state.isLoading) {
            stack_->setCurrentWidget(spinner_);
        } else if (state.error) {
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            errorText_->setText(AppLocalizationsExt::resolve_api_error(texts, *state.error));
            retry_->setText(texts.retry());
            stack_->setCurrentWidget(errorState_);
        } else {
            stack_->setCurrentWidget(empty_);
        }
        // The delegate now counts zero rows; the reload makes the list drop those it had built
        // from the old rows_.
        list_->reload();
        return;
    }
    rows_ = rowsOf(state.messages.toList());
    // The extra row is a spinner or an error. With hasMore and isLoading set it appears as a
    // spinner, except during a silent refresh, which leaves the rows as they are. With
    // pagingError_ set it appears regardless of the loading flags, and buildRow() picks the error.
    footerRow_ =
        (state.hasMore && state.isLoading && !state.isSilentRefreshing) || pagingError_.has_value();
    stack_->setCurrentWidget(list_);
    list_->reload();
    scheduleTopUp();
}

// Builds the widget for one index, or refills a recycled one. A recycled widget still carries the
// look of its former row, so each branch that reuses one has to set whatever may differ between
// rows.
QWidget* ArchivedMessageList::buildRow(int index, QWidget* recycled) {
    if (index >= rows_.size()) {
        // Error and spinner share one row kind although they are different widgets, so the
        // recycled widget is left aside here and a new one is built.
        if (pagingError_) {
            auto* row = new QWidget();
            auto* rowColumn = new QVBoxLayout(row);
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            auto* text =
                new QLabel(AppLocalizationsExt::resolve_api_error(texts, *pagingError_), row);
            text->setObjectName(QStringLiteral("archivedMessagesPagingError"));
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);
            rowColumn->addWidget(text);
            auto* retry = new CommonButton(texts.retry(), row);
            retry->setButtonWidth(120);
            retry->setButtonHeight(34);
            retry->setFontSize(13);
            QPointer<ArchivedMessageList> self(this);
            retry->setOnPressed([self] {
                if (self) {
                    QCoro::Task<void> loading = self->loadOlderPage();
                }
            });
            rowColumn->addWidget(retry, 0, Qt::AlignHCenter);
            return row;
        }
        QWidget* spinner = AppLoadingIndicator::centered(35);
        spinner->setFixedHeight(56);
        return spinner;
    }
    const auto& [message, footer] = rows_.at(index);
    if (message.isDeleted) {
        // A deleted message keeps a row of zero height instead of being skipped, so that list
        // indexes go on matching rows_. The paging checks compare positions with the index of the
        // oldest entry and rely on that.
        QWidget* blank = recycled ? recycled : new QWidget();
        blank->setFixedHeight(0);
        return blank;
    }
    if (message.messageType == MessageType::system) {
        // The unchecked cast relies on itemKind giving the system kind to just those rows that are
        // built as a QLabel here.
        auto* label = recycled ? static_cast<QLabel*>(recycled) : new QLabel();
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setContentsMargins(16, 6, 16, 6);
        QFont font = label->font();
        font.setPointSizeF(11.5);
        label->setFont(font);
        const QString text = stripMentionTokens(message.content).trimmed();
        label->setText(text);
        label->setVisible(true);
        // Text made up of nothing but mention tokens or spaces can end up empty. Dropping the
        // margins set above takes away the 12 px they would add to the row's height.
        if (text.isEmpty()) {
            label->setContentsMargins(0, 0, 0, 0);
        }
        return label;
    }
    const QString viewerId = container_.read(sessionProvider).state().userId();
    const MessageReactionGroups groups = reactionGroupsFor(viewerId, message);
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.slug = conversation_.slug;
    params.conversationId = conversation_.id;
    params.reactionCounts = groups.emojiCounts;
    params.myReactions = groups.mine;
    params.allowCopy = true;
    params.showAvatar = footer;
    if (message.seeMore) {
        // The callback holds copies of slug and id, not the message: refresh() replaces rows_,
        // which would leave a reference into it dangling by the time the button is pressed.
        const QString slug = conversation_.slug;
        const QString id = message.id;
        ProviderContainer* container = &container_;
        params.onSeeMore = [container, slug, id] {
            QCoro::Task<void> loading =
                container->read(messageListProvider(slug)).notifier().seeMoreMessage(id);
            Q_UNUSED(loading);
        };
    }
    // qobject_cast gives null for a null pointer as well as for another type, so both cases fall
    // through to a new bubble. The params are moved in one of the two paths, never in both.
    if (auto* bubble = qobject_cast<ChatReportMessageBubble*>(recycled)) {
        bubble->setParams(std::move(params));
        return bubble;
    }
    return new ChatReportMessageBubble(container_, std::move(params));
}

// Loads an older page once the oldest message is among the reported positions. After a failure
// pagingError_ blocks this, so scrolling does not repeat the request; the retry button in the
// paging row does.
void ArchivedMessageList::onScrolled() {
    if (rows_.isEmpty() || pagingError_ || loadingOlder_) {
        return;
    }
    const int oldest = int(rows_.size()) - 1;
    for (const ItemPosition& position : positions_->positions()) {
        // The comparison is >= because the paging row lies beyond the oldest message: with 30
        // messages, index 29 or 30 triggers the load.
        if (position.index >= oldest) {
            QCoro::Task<void> loading = loadOlderPage();
            return;
        }
    }
}

// Loads more when the rows leave part of the area free, where there is nothing to scroll and
// onScrolled() would not run. Example: 5 rows fit, so 5 is stored in toppedUpAt_ and a page is
// requested. If that makes 12 rows, the check runs again for 12; if it stays at 5, the stored
// count stops a loop.
void ArchivedMessageList::scheduleTopUp() {
    const MessageState& state = container_.read(messageListProvider(conversation_.slug)).state();
    const int count = int(rows_.size());
    if (!state.hasMore || state.isLoading || pagingError_ || toppedUpAt_ == count) {
        return;
    }
    QTimer::singleShot(0, this, [this, count] {
        // Everything is tested again because the state can change before the timer fires. Several
        // timers may also be waiting for the same count; while the first one's load is running,
        // loadingOlder_ turns the others away.
        if (!isVisible() || loadingOlder_ || rows_.size() != count) {
            return;
        }
        const MessageState& now = container_.read(messageListProvider(conversation_.slug)).state();
        if (now.isLoading || !now.hasMore) {
            return;
        }
        // Only while every row fits: the oldest row's far edge lies inside the area.
        const QList<ItemPosition> shown = positions_->positions();
        // The edge is measured in heights of the area: 0.6 means free space is left, 1.3 that the
        // oldest row reaches beyond it. If the oldest row is not among the positions, the rows do
        // not fit and paging is left to scrolling.
        const bool fits = std::any_of(shown.begin(), shown.end(), [&](const ItemPosition& p) {
            return p.index == count - 1 && p.itemTrailingEdge <= 1.0;
        });
        if (!fits) {
            return;
        }
        toppedUpAt_ = count;
        QCoro::Task<void> loading = loadOlderPage();
    });
}

// The shared path for scrolling, top-up and retry. loadingOlder_ is set before the wait, so these
// three cannot start overlapping loads.
QCoro::Task<void> ArchivedMessageList::loadOlderPage() {
    if (loadingOlder_ || conversation_.slug.isEmpty()) {
        co_return;
    }
    // Kept for the comparison after the wait, when conversation_ may already be a different one.
    const QString slug = conversation_.slug;
    MessageListEntry& entry = container_.read(messageListProvider(slug));
    if (!entry.state().hasMore || entry.state().isLoading) {
        co_return;
    }
    // A copy, since the load changes the state it is read from. It is compared with the error
    // found afterwards.
    const std::optional<QString> before = entry.state().error;
    pagingError_.reset();
    loadingOlder_ = true;
    QPointer<ArchivedMessageList> self(this);
    QCoro::Task<void> loading = entry.notifier().loadMoreMessages();
    co_await loading;
    // The widget may have been destroyed during the wait; self has to be tested before any member
    // is used.
    if (!self) {
        co_return;
    }
    // Cleared before the slug check. If the conversation was switched meanwhile, returning with
    // the flag still set would block paging for the new one.
    loadingOlder_ = false;
    if (slug != conversation_.slug) {
        co_return;
    }
    const std::optional<QString> after = container_.read(messageListProvider(slug)).state().error;
    // An error the state already held before this load is not this page's failure.
    pagingError_ = after && after != before ? after : std::nullopt;
    // pagingError_ belongs to this widget and not to the provider's state, so setting it notifies
    // nobody; this call is what makes the error row appear.
    refresh();
}

// Includes deleted messages, which have rows of zero height, but not the paging row.
QStringList ArchivedMessageList::shownIds() const {
    QStringList ids;
    for (const auto& row : rows_) {
        ids << row.first.id;
    }
    return ids;
}

QList<bool> ArchivedMessageList::footerFlags() const {
    QList<bool> flags;
    for (const auto& row : rows_) {
        flags << row.second;
    }
    return flags;
}

// Gives text just while the error page is showing; errorText_ keeps its last message after the
// page changes, so the current page has to be tested.
QString ArchivedMessageList::statusText() const {
    return stack_->currentWidget() == errorState_ ? errorText_->text() : QString();
}

void ArchivedMessageList::changeEvent(QEvent* event) {
    // refresh() sets the error texts again and reloads the rows, so rows built with translated
    // text are rebuilt in the new language.
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}
