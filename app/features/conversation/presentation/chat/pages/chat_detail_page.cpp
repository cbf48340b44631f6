/*
 * Runs the chat page of one conversation: its layout, opening, change to another conversation in
 * place, and teardown. ChatDetailPage is a thin shell around State, which holds the widgets and
 * the subscriptions. listenToSources() binds the providers of the current slug to the refresh
 * methods and the list view, and must run again after the slug changes. Opening and switching load
 * the messages first and subscribe to the channel afterwards, checking in between that the page
 * still exists and still shows the same slug. Layers over the message list are placed by hand in
 * the placeLayers callbacks.
 */
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"

#include "common_widget/app_loading_indicator.h"
#include "shared/theme/app_text_scale.h"
// The bubble's header (through the actions header) needs the full types behind its inline
// accessors.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/delta_content/delta_rendering_pool.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/views/empty_state_view.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "core/socket/families/active_now_socket_provider.h"
#include "core/socket/families/new_conversation_route.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page_state.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
#include "features/conversation/presentation/chat/sheets/chat_sync_indicator.h"
#include "features/conversation/presentation/chat/sheets/pinned_message_banner.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "features/conversation/presentation/widgets/chat_page/chat_jump_skeleton.h"
#include "features/conversation/presentation/widgets/chat_page/chat_opacity_fade.h"
#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"
#include "features/conversation/presentation/widgets/chat_page/editing_preview_widget.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/reply_preview_widget.h"
#include "features/conversation/presentation/widgets/confidential_header_subtitle.h"
#include "features/conversation/presentation/widgets/message_list/message_list_view.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/format/date_time_parser.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

// A stack whose layers are placed by a function on every resize.
class ChatMessageArea : public QWidget {
public:
    explicit ChatMessageArea(QWidget* parent = nullptr) : QWidget(parent) {}

    // The callbacks may stay empty. The list host sets placeLayers alone, while the outer message
    // area also sets the two for dragging and dropping.
    std::function<void(const QSize&)> placeLayers;
    std::function<void(bool)> onDragging;
    std::function<void(const QList<QUrl>&)> onDrop;

    // Called by hand after a layer was added or replaced, because no resize event comes when the
    // area's own size stays the same.
    void relayout() {
        if (placeLayers) {
            placeLayers(size());
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        relayout();
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Qt sends move and drop events only to a widget that accepted the enter event, so a drag
        // without URLs ends here.
        if (event->mimeData()->hasUrls() && onDragging) {
            event->acceptProposedAction();
            onDragging(true);
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent* event) override {
        QWidget::dragLeaveEvent(event);
        if (onDragging) {
            onDragging(false);
        }
    }
    void dropEvent(QDropEvent* event) override {
        event->acceptProposedAction();
        // A drop arrives in place of a leave event, so the drag look has to be ended here too.
        if (onDragging) {
            onDragging(false);
        }
        if (onDrop) {
            onDrop(event->mimeData()->urls());
        }
    }
};

namespace {

constexpr QRgb kChatPresenceGreen = 0xFF4CAF50;

QWidget* makeChatBannedNotice(QWidget* parent) {
    auto* notice = new QFrame(parent);
    notice->setObjectName(QStringLiteral("chat-banned-notice"));
    notice->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(notice);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* label = new QLabel(
        AppLocalizations::orEnglish(parent).conversationTexts().conversation_no_longer_active(),
        notice);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFFD32F2F));
    label->setPalette(palette);
    layout->addWidget(label);
    return notice;
}

QWidget* makeChatDragDropOverlay(QWidget* parent) {
    auto* overlay = new QWidget(parent);
    overlay->setObjectName(QStringLiteral("chat-drag-drop-overlay"));
    // The overlay covers the whole message area, so mouse handling passes through it to the area
    // below.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(overlay);
    layout->addStretch();
    auto* icon = new QLabel(QStringLiteral("☁"), overlay);
    QFont big = icon->font();
    big.setPixelSize(AppTextScale::scaled(56));
    icon->setFont(big);
    icon->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(
        AppLocalizations::orEnglish(parent).conversationTexts().drop_files_here_to_upload(),
        overlay);
    applyTextStyle(label, appTextTheme(label).bodyLargeSemiBold);
    label->setAlignment(Qt::AlignCenter);
    for (QLabel* part : {icon, label}) {
        QPalette palette = part->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        part->setPalette(palette);
    }
    layout->addWidget(icon);
    layout->addSpacing(12);
    layout->addWidget(label);
    layout->addStretch();
    return overlay;
}

} // namespace

// Picks the parts of the message state that affect the page as a whole. onMessageState() compares
// two of these and calls refreshPage() when they differ; other changes reach the rows alone.
ChatPageListFacts ChatPageListFacts::of(const MessageState& state) {
    ChatPageListFacts facts;
    facts.listShape = state.listShape();
    facts.isLoading = state.isLoading;
    facts.isSilentRefreshing = state.isSilentRefreshing;
    facts.hasMore = state.hasMore;
    facts.error = state.error;
    facts.lastSeen = state.lastSeen;
    facts.jumped = state.mode == ChatMode::jumped;
    facts.effectiveLastSeen.value = state.effectiveLastSeen();
    return facts;
}

// ---- ChatDetailPage ----

ChatDetailPage::ChatDetailPage(ProviderContainer& container, Args args, QWidget* parent)
    : QWidget(parent), state_(new State(*this, container, std::move(args))) {
    // The order matters: listenToSources() inserts layers into the widgets made by buildUi() and
    // asks the list view to lay them out. startOpening() merely queues its work, which begins
    // after the constructor has returned.
    state_->startAvatarPrewarm(container);
    state_->buildUi();
    state_->listenToSources();
    state_->writeActiveChatSlug();
    state_->startOpening();
}

ChatDetailPage::~ChatDetailPage() {
    // Deleted in the destructor body, while the QWidget part and its child widgets still exist,
    // because the teardown in State still uses them.
    delete state_;
}

void ChatDetailPage::setArgs(Args args) {
    state_->switchTo(std::move(args));
}

const ChatDetailPage::Args& ChatDetailPage::args() const {
    return state_->args_;
}

PositionedList* ChatDetailPage::messageList() const {
    return state_->listView_->list();
}

MessageListView* ChatDetailPage::messageListView() const {
    return state_->listView_.get();
}

int ChatDetailPage::rowFillCount() const {
    return state_->listView_->rowFills();
}

MessageInputWidget* ChatDetailPage::composer() const {
    return state_->composer_;
}

// ---- State: lifecycle ----

ChatDetailPage::State::State(ChatDetailPage& page, ProviderContainer& container, Args args)
    : ConversationListBadgeSync(container), MessageListRefreshSync(container),
      args_(std::move(args)), page_(page), container_(container), time_(container.timeSource()),
      actions_(std::make_unique<ChatMessageActions>(container, *this)) {
    // Gives buildUi() an id and a type for the composer; refreshPage() replaces it later with the
    // row from the conversation list.
    conversation_ = args_.conversation;
}

ChatDetailPage::State::~State() {
    // Set first, so that from here on badgeSyncContext() returns null and popIfCurrentRoute() does
    // nothing.
    disposing_ = true;
    // These timers run on the container's time source and are not children of the page, so they
    // must be cancelled by hand. An id of 0 means none is running.
    if (highlightTimer_ != 0) {
        time_.cancel(highlightTimer_);
    }
    if (jumpLoaderTimer_ != 0) {
        time_.cancel(jumpLoaderTimer_);
    }
    if (listView_) {
        listView_->dispose();
    }
    // Subscriptions end before the provider work below, so that no change it causes calls back
    // into a State that is being destroyed.
    slugListeners_.clear();
    membersWatch_ = ProviderSubscription();
    presenceDriver_ = ProviderSubscription();
    // A disposed container must not be read any more, which leaves just the avatar work to clean
    // up.
    if (container_.isDisposed()) {
        disposeAvatarPrewarm();
        return;
    }
    // Plain copies for the delayed call below: State no longer exists when it runs, so it may not
    // capture this.
    ProviderContainer* container = &container_;
    const QString slug = args_.slug;
    if (messageNotifier_) {
        messageNotifier_->unsubscribeFromChannel();
    }
    // Provider writes wait for a later turn: the screen is being torn down now.
    const bool trim = messageNotifier_ != nullptr;
    // Has no context object, unlike afterFrame(), because it has to run after the page is gone.
    QTimer::singleShot(0, [container, slug, trim] {
        // The container may itself have been disposed between the queueing and this turn.
        if (container->isDisposed()) {
            return;
        }
        if (trim && container->exists(messageListProvider(slug))) {
            container->read(messageListProvider(slug)).notifier().trimToRecent();
        }
        // The rows' renderings went to the pool as the page was deleted, those last shown
        // first; the rest serve only a scroll back through a list no longer there.
        if (container->exists(deltaRenderingPoolProvider)) {
            container->read(deltaRenderingPoolProvider)->trimTo(DeltaRenderingPool::keptAfterLeave);
        }
        // The edited message and the expanded ids are not kept per slug, so values left here would
        // be seen by another chat page. They are written only when something is set, which spares
        // listeners an empty change.
        auto& editing = container->read(editingMessageProvider);
        if (editing.state().has_value()) {
            editing.set(std::nullopt);
        }
        auto& expanded = container->read(expandedMessageIdsProvider);
        if (!expanded.state().isEmpty()) {
            expanded.set({});
        }
    });
    clearActiveChatSlug();
    disposeAvatarPrewarm();
}

QWidget* ChatDetailPage::State::hostWidget() {
    return &page_;
}

QObject* ChatDetailPage::State::badgeSyncContext() const {
    return disposing_ ? nullptr : &page_;
}

ConversationListType ChatDetailPage::State::badgeSyncListType() const {
    return args_.isExternal ? ConversationListType::client : ConversationListType::chat;
}

std::optional<QString> ChatDetailPage::State::badgeSyncCollectionId() const {
    // An empty id in the arguments counts as not given and falls through to the conversation's own
    // collection.
    if (args_.collectionId && !args_.collectionId->isEmpty()) {
        return args_.collectionId;
    }
    return args_.conversation ? args_.conversation->collectionId : std::nullopt;
}

// Prefers the live row from the conversation list, found by slug, over the copy passed in the
// arguments. The copy serves when there is no list key or the list does not hold the row, for
// example before it has loaded.
std::optional<Conversation> ChatDetailPage::State::hostConversation() const {
    if (const std::optional<ConversationListKey> key =
            conversationListKeyOrNull(resolveBadgeSyncCompanyId(), badgeSyncListType())) {
        for (const Conversation& row :
             container_.read(conversationListProvider(*key)).state().conversations) {
            if (row.slug == args_.slug) {
                return row;
            }
        }
    }
    return args_.conversation;
}

const MessageState& ChatDetailPage::State::messageState() const {
    return container_.read(messageListProvider(args_.slug)).state();
}

QString ChatDetailPage::State::viewerId() const {
    return container_.read(sessionProvider).state().userId();
}

bool ChatDetailPage::State::hasPendingDeepLinkTarget() const {
    const std::optional<ChatScrollTarget>& target =
        container_.read(pendingChatScrollTargetProvider).state();
    // A target for another conversation is not counted, since the pending target is shared by all
    // chats.
    return target && target->slug == args_.slug;
}

std::optional<int> ChatDetailPage::State::fallbackUnreadCount() const {
    if (!args_.conversation) {
        return std::nullopt;
    }
    // A pending participant counts as having nothing unread: an unreadCount of 4 still gives 0.
    // None, returned above, means that no conversation is known, which differs from 0.
    return args_.conversation->participantStatus == ParticipantStatus::pending
               ? 0
               : args_.conversation->unreadCount;
}

// With the page as context, a queued step is dropped when the page is deleted first, so the steps
// may capture this.
void ChatDetailPage::State::afterFrame(std::function<void()> step) {
    // After the frame: a zero-delay call of the event loop, bound to the page.
    QTimer::singleShot(0, &page_, std::move(step));
}

void ChatDetailPage::State::startOpening() {
    // The local task object goes away at once while the coroutine runs on, so runOpening() must
    // check for itself that the page is still there.
    afterFrame([this] { QCoro::Task<void> opening = runOpening(); });
}

QCoro::Task<void> ChatDetailPage::State::runOpening() {
    // State is deleted together with the page, so after an await this pointer is tested before
    // args_ or another member is read.
    const QPointer<ChatDetailPage> mounted(&page_);
    if (args_.conversation) {
        container_.read(conversationConfidentialityProvider).hydrate({*args_.conversation});
    }
    // Copied so that the slug this run began with can be compared with args_.slug after the wait.
    const QString slug = args_.slug;
    container_.read(chatJumpLoadingProvider(slug)).set(false);
    if (const std::optional<ConversationListKey> key =
            conversationListKeyOrNull(resolveBadgeSyncCompanyId(), badgeSyncListType())) {
        // Not awaited: the list loads beside the messages, and its listener refreshes the page
        // when this conversation's row changes.
        QCoro::Task<void> ensuring = container_.read(conversationListProvider(*key)).ensureLoaded();
    }
    messageNotifier_ = &container_.read(messageListProvider(slug)).notifier();
    seedUnreadFromListBadge(fallbackUnreadCount(), !hasPendingDeepLinkTarget());
    // A local pointer for the steps around the await, since switchTo() can point messageNotifier_
    // at another conversation meanwhile.
    MessageNotifier* notifier = messageNotifier_;
    QCoro::Task<void> loading = notifier->loadMessages(std::nullopt, true);
    co_await loading;
    // When the slug changed during the load, the badge, the scroll target and the subscription
    // belong to another conversation, and this run stops.
    if (!mounted || args_.slug != slug) {
        co_return;
    }
    clearListBadgeIfCaughtUp();
    consumePendingScrollTarget();
    // Subscribing comes last, once the messages have been loaded for the slug that is still shown.
    QCoro::Task<bool> subscribing =
        notifier->subscribeToChannel(container_.read(reverbServiceProvider));
    co_await subscribing;
}

// Handles new arguments in the same widget. The same slug just swaps the arguments and refreshes,
// with no new load. Another slug resets what belonged to the old conversation right away and
// leaves loading and channel work to runSwitch() on a later turn.
void ChatDetailPage::State::switchTo(Args args) {
    const QString oldSlug = args_.slug;
    if (args.slug == oldSlug) {
        args_ = std::move(args);
        refreshPage();
        return;
    }
    args_ = std::move(args);
    conversation_ = args_.conversation;
    deepLinkConsumed_ = false;
    // Without these resets the first state of the new conversation would be compared with the last
    // one of the old, and rows of two different chats would be matched up.
    previousState_.reset();
    facts_.reset();
    listView_->switchTo(args_.slug);
    writeActiveChatSlug();
    // Must follow the change of args_, because it reads the slug from there for its subscriptions
    // and layers.
    listenToSources();
    refreshPage();
    // The old slug is captured by value, as args_ already holds the new one. Going from a to b to
    // c before the queue runs gives one call for a and one for b, so both old channels are left.
    afterFrame([this, oldSlug] { QCoro::Task<void> switching = runSwitch(oldSlug); });
}

// The delayed half of switchTo(): leaves the old conversation's channel, then loads and subscribes
// for the slug in args_ at that moment.
QCoro::Task<void> ChatDetailPage::State::runSwitch(QString oldSlug) {
    const QPointer<ChatDetailPage> mounted(&page_);
    // The message being edited belongs to the conversation that was left.
    container_.read(editingMessageProvider).set(std::nullopt);
    // The old list may already have been dropped; then there is no channel to leave and nothing to
    // trim.
    if (container_.exists(messageListProvider(oldSlug))) {
        MessageNotifier& old = container_.read(messageListProvider(oldSlug)).notifier();
        old.unsubscribeFromChannel();
        old.trimToRecent();
    }
    const QString slug = args_.slug;
    messageNotifier_ = &container_.read(messageListProvider(slug)).notifier();
    seedUnreadFromListBadge(fallbackUnreadCount(), !hasPendingDeepLinkTarget());
    MessageNotifier* notifier = messageNotifier_;
    QCoro::Task<void> loading = notifier->loadMessages(std::nullopt, true);
    co_await loading;
    // The slug may have changed again meanwhile: that page's own switch subscribes.
    if (!mounted || args_.slug != slug) {
        co_return;
    }
    consumePendingScrollTarget();
    QCoro::Task<bool> subscribing =
        notifier->subscribeToChannel(container_.read(reverbServiceProvider));
    co_await subscribing;
}

// ---- State: layout ----

void ChatDetailPage::State::buildUi() {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(&page_);
    // Two pages: the loading view while no conversation is known, and the body otherwise.
    // refreshPage() chooses between them.
    pageStack_ = new QStackedLayout(&page_);
    loadingView_ = AppLoadingIndicator::centered(35, &page_);
    body_ = new QWidget(&page_);
    pageStack_->addWidget(loadingView_);
    pageStack_->addWidget(body_);

    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    header_ = new QFrame(body_);
    header_->setObjectName(QStringLiteral("chat-header"));
    static_cast<QFrame*>(header_)->setFrameShape(QFrame::NoFrame);
    // The selector names the header itself, so its child labels and buttons get no border of their
    // own.
    header_->setStyleSheet(
        QStringLiteral("#chat-header { border-bottom: 1px solid palette(mid); }"));
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(10);
    auto* back = new QToolButton(header_);
    back->setText(QStringLiteral("‹"));
    back->setAutoRaise(true);
    back->setAccessibleName(l10n.cancel());
    QObject::connect(back, &QToolButton::clicked, &page_, [this] {
        // Does nothing when this page is the first route, because there is nothing to go back to.
        if (Navigator* navigator = Navigator::of(&page_); navigator && navigator->canPop()) {
            QCoro::Task<bool> popping = navigator->maybePop();
        }
    });
    backButton_ = back;
    avatar_ = new QLabel(header_);
    // A square of 36 with a corner radius of 18 is drawn as a circle.
    avatar_->setFixedSize(36, 36);
    avatar_->setAlignment(Qt::AlignCenter);
    avatar_->setStyleSheet(QStringLiteral(
        "QLabel { border-radius: 18px; background: palette(alternate-base); font-weight: 600; }"));
    auto* titles = new QVBoxLayout();
    titles->setSpacing(0);
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("chat-header-title"));
    QFont titleFont = title_->font();
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    // Made without a parent, since refreshHeader() wraps it in a ConfidentialHeaderSubtitle that
    // is built anew for each slug.
    subtitle_ = new QLabel();
    subtitle_->setObjectName(QStringLiteral("chat-header-subtitle"));
    subtitleHost_ = new QWidget(header_);
    auto* subtitleRow = new QHBoxLayout(subtitleHost_);
    subtitleRow->setContentsMargins(0, 0, 0, 0);
    // Under the name, not centred in the header.
    subtitleRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->addWidget(title_);
    titles->addWidget(subtitleHost_);
    headerRow->addWidget(backButton_);
    headerRow->addWidget(avatar_);
    headerRow->addLayout(titles, 1);
    column->addWidget(header_);

    // Error strip.
    errorStrip_ = new QFrame(body_);
    errorStrip_->setObjectName(QStringLiteral("chat-error-strip"));
    auto* errorRow = new QHBoxLayout(errorStrip_);
    errorRow->setContentsMargins(12, 6, 12, 6);
    auto* warning = new QLabel(QStringLiteral("⚠"), errorStrip_);
    errorText_ = new QLabel(errorStrip_);
    errorText_->setWordWrap(true);
    auto* dismiss = new QPushButton(l10n.chat_error_dismiss(), errorStrip_);
    dismiss->setFlat(true);
    QObject::connect(dismiss, &QPushButton::clicked, &page_, [this] {
        if (messageNotifier_) {
            messageNotifier_->clearError();
        }
        // refreshPage() reads the error from facts_ when they are set. Dropping them makes it
        // compute the facts anew, so the strip does not show the cached error again.
        facts_.reset();
        refreshPage();
    });
    errorRow->addWidget(warning);
    errorRow->addWidget(errorText_, 1);
    errorRow->addWidget(dismiss);
    errorStrip_->hide();
    column->addWidget(errorStrip_);

    // Message area and its layers.
    messageArea_ = new ChatMessageArea(body_);
    messageArea_->setAcceptDrops(true);
    messageLayerHost_ = new QWidget(messageArea_);
    messageLayerHost_->setObjectName(QStringLiteral("chat-message-list-layer"));
    messageLayerFade_ = new ChatOpacityFade(messageLayerHost_, time_);
    messageLayer_ = new QStackedLayout(messageLayerHost_);
    listLoading_ = AppLoadingIndicator::centered(35, messageLayerHost_);
    emptyState_ = new EmptyStateView(QStringLiteral("assets/svgs/empty_chat_icon.svg"),
                                     l10n.conversationTexts().no_messages_yet(),
                                     l10n.conversationTexts().send_message_to_start_conversation(),
                                     EmptyStateStyle(), messageLayerHost_);
    // This inner area takes no drops itself, so a drag over the list goes up to messageArea_.
    auto* listHost = new ChatMessageArea(messageLayerHost_);
    listHost_ = listHost;
    messageLayer_->addWidget(listLoading_);
    messageLayer_->addWidget(emptyState_);
    messageLayer_->addWidget(listHost_);

    jumpSkeleton_ = new ChatJumpSkeleton(listHost_);
    jumpSkeleton_->hide();
    listView_ = std::make_unique<MessageListView>(container_, *this, listHost_, args_.slug);
    // Places the layers that belong to the list. The date pill is centred 8 pixels from the top:
    // in a width of 400 a pill of 100 starts at 150. The skeleton is raised after the pill and
    // covers it while a jump loads. datePill_ is tested because a resize can come before
    // listenToSources() has made it.
    listHost->placeLayers = [this](const QSize& size) {
        listView_->placeList(size);
        if (datePill_) {
            const QSize pill = datePill_->sizeHint();
            datePill_->setGeometry((size.width() - pill.width()) / 2, 8, pill.width(),
                                   pill.height());
            datePill_->raise();
        }
        jumpSkeleton_->setGeometry(QRect(QPoint(0, 0), size));
        jumpSkeleton_->raise();
        listView_->placeScrollButton(size);
    };

    dragOverlay_ = makeChatDragDropOverlay(messageArea_);
    dragOverlay_->hide();
    messageArea_->onDragging = [this](bool dragging) { showDragging(dragging); };
    messageArea_->onDrop = [this](const QList<QUrl>& files) { dropFiles(files); };
    // Stacks the layers from bottom to top by the order of the raise() calls: typing row,
    // watermark, sync pill, drag overlay. Layers made later or on demand are tested first, as this
    // can run without them. The sync pill ends 12 pixels above the lower edge: with a height of
    // 600 and a pill of 30 its top is at 558.
    messageArea_->placeLayers = [this](const QSize& size) {
        const QRect all(QPoint(0, 0), size);
        // The body has no height before its first layout, and a limit of 0 would leave the
        // composer no room.
        if (composer_ && body_->height() > 0) {
            // The height left to the page body.
            composer_->setAvailableHeight(body_->height());
        }
        messageLayerHost_->setGeometry(all);
        if (typing_) {
            const int h = typing_->sizeHint().height();
            typing_->setGeometry(0, size.height() - h, size.width(), h);
            typing_->raise();
        }
        if (watermark_) {
            watermark_->setGeometry(all);
            watermark_->raise();
        }
        if (syncPill_) {
            const QSize pill = syncPill_->sizeHint();
            syncPill_->setGeometry((size.width() - pill.width()) / 2,
                                   size.height() - 12 - pill.height(), pill.width(), pill.height());
            syncPill_->raise();
        }
        dragOverlay_->setGeometry(all);
        dragOverlay_->raise();
    };
    column->addWidget(messageArea_, 1);

    // Bottom area.
    auto* bottom = new QWidget(body_);
    bottomArea_ = new QVBoxLayout(bottom);
    bottomArea_->setContentsMargins(0, 0, 0, 0);
    bottomArea_->setSpacing(0);
    bannedNotice_ = makeChatBannedNotice(bottom);
    bannedNotice_->hide();
    // One controller for the life of the page. refreshComposerParams() passes the same one on with
    // each new set of parameters.
    composerRichText_ = new RichTextController(&page_);
    composer_ = new MessageInputWidget(
        container_,
        chatPageComposerParams(
            args_.slug, conversation_ ? conversation_->id : QString(),
            conversation_ ? conversation_->type : std::nullopt, args_.isExternal, composerRichText_,
            std::nullopt,
            [this](MessageInputSend send) { actions_->onComposerSend(std::move(send)); }),
        bottom);
    bottomArea_->addWidget(bannedNotice_);
    bottomArea_->addWidget(composer_);
    column->addWidget(bottom);
}

// Binds the page to the providers of the current slug. It runs from the constructor and again
// after each change of slug, so it must first drop what an earlier run made: the subscriptions
// here and the layers near the end.
void ChatDetailPage::State::listenToSources() {
    // Otherwise changes in the conversation that was left would still reach this page.
    slugListeners_.clear();
    const QString slug = args_.slug;
    slugListeners_.push_back(container_.listen(
        messageListProvider(slug), [this](const MessageState& next) { onMessageState(next); }));
    slugListeners_.push_back(
        container_.listen(editingMessageProvider, [this](const std::optional<ChatMessage>& next) {
            onEditingMessage(next);
        }));
    slugListeners_.push_back(container_.listen(pendingChatScrollTargetProvider,
                                               [this] { consumePendingScrollTarget(); }));
    slugListeners_.push_back(
        container_.listen(chatVisibilityProvider(slug), [this](const bool& visible) {
            // A hidden chat must not mark messages as seen, so the pending mark is cancelled. When
            // it becomes visible again, the rows on screen are looked at once more.
            if (!visible) {
                listView_->cancelSeen();
            } else {
                listView_->onItemPositionsChanged();
            }
        }));
    // A ban or an archive takes a narrow window's page away.
    slugListeners_.push_back(container_.listen(
        selfMembershipEventProvider, [this, slug](const std::optional<SelfMembershipEvent>& event) {
            if (event && event->isBanned && event->slug == slug) {
                popIfCurrentRoute();
            }
        }));
    slugListeners_.push_back(
        container_.listen(conversationArchivedEventProvider,
                          [this, slug](const std::optional<ConversationArchivedEvent>& event) {
                              if (event && event->slug == slug) {
                                  popIfCurrentRoute();
                              }
                          }));
    // The translation state is shared by all chats. Its present error is the starting point for
    // the comparison below, so an old one is not shown just because this page opened.
    translationError_ = container_.read(textTranslationProvider).state().error;
    slugListeners_.push_back(container_.listen(
        textTranslationProvider, [this](const TextTranslationState& translations) {
            // The new value is stored before the comparison. clearError() below then brings a
            // state without an error, which resets translationError_, so the same text can be
            // shown again after a later failure.
            const std::optional<QString> previous =
                std::exchange(translationError_, translations.error);
            if (!translations.error || translations.error == previous) {
                return;
            }
            AppToast::show(*translations.error, AppToast::Options{.isError = true});
            container_.read(textTranslationProvider).clearError();
        }));
    slugListeners_.push_back(
        container_.listen(chatJumpLoadingProvider(slug), [this](const bool& on) {
            jumpSkeleton_->setVisible(on);
            jumpSkeleton_->raise();
        }));
    slugListeners_.push_back(
        container_.listen(chatScrollProvider(slug), [this] { listView_->refreshScrollButton(); }));
    slugListeners_.push_back(
        container_.listen(replyToMessageProvider(slug), [this] { refreshBottomArea(); }));
    slugListeners_.push_back(container_.listen(isConversationConfidentialProvider(slug),
                                               [this] { listView_->refreshAllRows(); }));
    slugListeners_.push_back(
        container_.listen(confidentialWatermarkNameProvider(slug), [this] { refreshWatermark(); }));
    slugListeners_.push_back(container_.listen(buzzNotifierProvider, [this](const BuzzState& now) {
        // Other changes in the buzz state do not touch the rows, and a repaint of all rows is
        // spared.
        if (now.highlightedMessageIds != buzzHighlightedIds_) {
            buzzHighlightedIds_ = now.highlightedMessageIds;
            listView_->refreshAllRows();
        }
    }));
    slugListeners_.push_back(container_.listen(messageSelectionProvider(slug),
                                               [this](const MessageSelectionState& selection) {
                                                   // The bottom area changes when selection mode starts
                                                   // or ends, while the rows are refreshed for each
                                                   // change of the selection.
                                                   const bool wasActive = selectionActive_;
                                                   selectionActive_ = selection.isActive;
                                                   if (wasActive != selectionActive_) {
                                                       refreshBottomArea();
                                                   }
                                                   listView_->refreshAllRows();
                                               }));
    slugListeners_.push_back(
        container_.listen(highlightedMessageIdProvider(slug),
                          [this](const std::optional<QString>& id) { applyHighlight(id); }));
    if (const std::optional<ConversationListKey> key =
            conversationListKeyOrNull(resolveBadgeSyncCompanyId(), badgeSyncListType())) {
        // Only this conversation's row matters; another row's change repaints nothing.
        auto last = std::make_shared<std::optional<Conversation>>(hostConversation());
        // The last row seen sits behind a shared pointer, so the listener can update it from a
        // const lambda and it lives as long as the listener does.
        slugListeners_.push_back(container_.listen(conversationListProvider(*key), [this, last] {
            std::optional<Conversation> row = hostConversation();
            if (row == *last) {
                return;
            }
            *last = row;
            refreshPage();
        }));
    }
    slugListeners_.push_back(
        container_.listen(activeNowStatusProvider, [this] { refreshHeader(); }));
    const QString userId = viewerId();
    registerListBadgeSync(userId);
    registerMessageListRefreshSync(slug);

    // Taken from the new slug's own state, so that the next selection change is not compared with
    // the flag of the old conversation.
    selectionActive_ = container_.read(messageSelectionProvider(slug)).state().isActive;

    // Layers that watch the conversation themselves.
    delete pinnedBanner_;
    pinnedBanner_ = new PinnedMessageBanner(
        container_, slug, [this] { actions_->showPinnedSideSheet(); }, body_);
    // Index 1 puts the banner directly below the header and above the error strip.
    static_cast<QVBoxLayout*>(body_->layout())->insertWidget(1, pinnedBanner_);
    delete syncPill_;
    syncPill_ = new ChatSyncIndicator(container_, slug, messageArea_);
    syncPill_->setObjectName(QStringLiteral("chat-sync-indicator-layer"));
    delete datePill_;
    datePill_ = new FloatingDatePill(container_, slug, listHost_);
    delete typing_;
    typing_ = new ChatTypingIndicator(container_, slug, messageArea_);
    typing_->setObjectName(QStringLiteral("chat-typing-indicator-layer"));
    // The typing row lies over the lower end of the list, so the list's padding is set again when
    // the row appears or goes.
    QObject::connect(typing_, &ChatTypingIndicator::shownChanged, &page_,
                     [this] { listView_->setPadding(listPadding()); });
    // The layers were just made anew while the areas kept their size, so no resize event would
    // place them.
    static_cast<ChatMessageArea*>(listHost_)->relayout();
    messageArea_->relayout();
}

// Takes in each new message state. Errors come first, then the list view's scroll and marker
// steps, which need both the old and the new state, and last the repaint of the page or its rows.
void ChatDetailPage::State::onMessageState(const MessageState& next) {
    // Points into previousState_, which is why that member is overwritten only at the end. It is
    // null for the first state after opening or switching.
    const MessageState* previous = previousState_ ? &*previousState_ : nullptr;
    // 1. A new error is shown once and cleared.
    if (next.error && (!previous || previous->error != next.error)) {
        const AppLocalizations& l10n = AppLocalizations::orEnglish(&page_);
        AppToast::show(AppLocalizationsExt::resolve_api_error(l10n, *next.error));
        // Without a notifier nothing newer is published, so this state is handled further below.
        if (messageNotifier_) {
            messageNotifier_->clearError();
            // clearError published a newer state; this one is stale.
            return;
        }
    }
    // 2.
    listView_->handleAnchoredWindowOpened(next, previous);
    // 3. A load or sync just ended: what is on screen may now be marked seen.
    if (previous && (previous->isLoading || previous->syncStatus == MessageSyncStatus::syncing) &&
        !next.isLoading && next.syncStatus != MessageSyncStatus::syncing) {
        afterFrame([this] { listView_->onItemPositionsChanged(); });
    }
    // 4.
    listView_->handleAnchorMarkerArrival(next, previous);
    listView_->handleNewTailMessage(next, previous);

    const ChatPageListFacts facts = ChatPageListFacts::of(next);
    if (!facts_ || !(*facts_ == facts)) {
        // Facts can differ while the rows stay the same, for example when only isLoading flips.
        // The shape is compared separately to tell these cases apart.
        const bool shapeChanged = !facts_ || !(facts_->listShape == facts.listShape);
        // Must be stored before refreshPage(), which reads the error strip's content from it.
        facts_ = facts;
        refreshPage();
        // With a new shape the rebuild in refreshPage() is relied on for the rows. With the same
        // shape, rows whose content differs between the two states are refreshed as well.
        if (!shapeChanged && previous) {
            listView_->refreshChangedRows(*previous, next);
        }
    } else if (previous) {
        listView_->refreshChangedRows(*previous, next);
    }
    listView_->refreshScrollButton();
    previousState_ = next;
}

void ChatDetailPage::State::focusComposer() {
    if (composer_ && !composer_->isHidden()) {
        composer_->refocusActiveEditor();
    }
}

void ChatDetailPage::State::onEditingMessage(const std::optional<ChatMessage>& next) {
    const std::optional<ChatMessage> previous = editing_;
    // Set before refreshBottomArea(), which shows or removes the edit preview according to this
    // member.
    editing_ = next;
    refreshBottomArea();
    if (!next) {
        // The inputs are cleared only when an edit really ended, so a draft is not lost when none
        // was running.
        if (previous) {
            composer_->clearInputsForEdit();
        }
        return;
    }
    // An update of the message already being edited refreshes the preview above but does not load
    // the composer again, so changes typed so far stay.
    if (previous && previous->id == next->id) {
        return;
    }
    if (next->seeMore && messageNotifier_) {
        QCoro::Task<void> fetching = messageNotifier_->seeMoreMessage(next->id);
    }
    composer_->loadContentForEdit(*next);
}

// Brings the whole page in line with the current conversation and message state. It first decides
// whether there is a conversation to show, then refreshes the parts around the list, then the list
// itself.
void ChatDetailPage::State::refreshPage() {
    const std::optional<ConversationListKey> key =
        conversationListKeyOrNull(resolveBadgeSyncCompanyId(), badgeSyncListType());
    // Without a list key the conversation counts as unknown, even if the arguments carry one, and
    // the loading view is shown.
    conversation_ = key ? hostConversation() : std::nullopt;
    if (!conversation_) {
        pageStack_->setCurrentWidget(loadingView_);
        return;
    }
    pageStack_->setCurrentWidget(body_);
    refreshHeader();
    refreshBottomArea();
    refreshWatermark();

    const MessageState& state = messageState();
    // The facts are missing after a switch or after an error was dismissed, and before the first
    // message state came in.
    if (!facts_) {
        facts_ = ChatPageListFacts::of(state);
    }
    errorStrip_->setVisible(facts_->error.has_value());
    if (facts_->error) {
        errorText_->setText(AppLocalizationsExt::resolve_api_error(
            AppLocalizations::orEnglish(&page_), *facts_->error));
    }
    // An empty list shows the loading indicator while a load runs and the empty notice otherwise.
    // The list view is cleared too, so no rows of an earlier state remain behind it.
    if (state.messages.isEmpty()) {
        messageLayer_->setCurrentWidget(state.isLoading ? listLoading_ : emptyState_);
        listView_->clear();
        return;
    }
    messageLayer_->setCurrentWidget(listHost_);
    listView_->rebuild(state);
}

void ChatDetailPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && state_) {
        state_->refreshHeader();
    }
    QWidget::changeEvent(event);
}

void ChatDetailPage::State::refreshHeader() {
    if (!conversation_) {
        return;
    }
    const Conversation& conversation = *conversation_;
    backButton_->setVisible(args_.pushedAsRoute);
    title_->setText(conversation.name.value_or(QString()));
    avatar_->setText(conversation.avatarLetter());
    const AppLocalizations& l10n = AppLocalizations::orEnglish(&page_);
    QString subtitle;
    QColor colour;
    // A private chat shows the other person's presence, and other types show the member count. If
    // neither gives a text, the subtitle is hidden further below.
    if (conversation.type == QLatin1String("private")) {
        const QString peer = privatePeerId();
        if (peer != presencePeer_) {
            // Kept alive while the header shows the peer.
            presencePeer_ = peer;
            // The callback is empty because the subscription serves just to keep the driver
            // running; the changes arrive through the listener on activeNowStatusProvider. It is
            // replaced when the peer changes, not at each refresh.
            presenceDriver_ = peer.isEmpty()
                                  ? ProviderSubscription()
                                  : container_.listen(activeNowDriverProvider(peer), [] {});
        }
        if (!peer.isEmpty()) {
            const auto& statuses = container_.read(activeNowStatusProvider).state();
            if (const auto it = statuses.constFind(peer); it != statuses.constEnd()) {
                // Someone active now gets the green text. Otherwise the last known time is shown,
                // and without one the subtitle stays empty.
                if (it->isActiveNow(time_.now())) {
                    subtitle = l10n.conversationTexts().chat_active_now();
                    colour = QColor::fromRgba(kChatPresenceGreen);
                } else if (it->lastActiveAt) {
                    subtitle =
                        l10n.conversationTexts().chat_last_seen(lastSeenAgo(*it->lastActiveAt));
                }
            }
        }
    } else {
        // The same page may have shown a private chat before, so its member and presence watches
        // are ended here. Clearing the keys makes a later private chat subscribe again.
        membersWatch_ = ProviderSubscription();
        membersSlug_.clear();
        presencePeer_.clear();
        presenceDriver_ = ProviderSubscription();
        const int members = conversation.participantCount.value_or(0);
        // A missing count is taken as 0. Counts of 0 and 1 show nothing; from 2 on the number
        // appears.
        if (members >= 2) {
            subtitle = l10n.conversationTexts().chat_member_count(QString::number(members));
        }
    }
    subtitle_->setText(subtitle);
    QPalette palette = subtitle_->palette();
    // An invalid colour means that none was chosen above, and the muted placeholder colour is
    // used.
    palette.setColor(QPalette::WindowText,
                     colour.isValid() ? colour : page_.palette().color(QPalette::PlaceholderText));
    subtitle_->setPalette(palette);
    subtitle_->setVisible(!subtitle.isEmpty());
    // The wrapper is built once per slug, and the property records for which one. Without that
    // check each header refresh would build it again.
    if (subtitleHost_->layout()->count() == 0 ||
        subtitleHost_->property("slug").toString() != args_.slug) {
        // takeAt() hands over the layout item but not its widget, so the item is deleted here and
        // the widget separately.
        while (QLayoutItem* item = subtitleHost_->layout()->takeAt(0)) {
            if (QWidget* w = item->widget(); w && w != subtitle_) {
                // Gone from the header now, not when the deferred delete runs.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        // Takes the label out of the old wrapper before that wrapper's deferred delete runs, which
        // would otherwise delete the label as its child.
        subtitle_->setParent(nullptr);
        auto* wrapped =
            new ConfidentialHeaderSubtitle(container_, args_.slug, subtitle_, subtitleHost_);
        subtitleHost_->layout()->addWidget(wrapped);
        subtitleHost_->setProperty("slug", args_.slug);
    }
    // Built once per slug like the subtitle. When buildHeaderActions() returns nothing, the next
    // refresh asks again.
    if (!headerActions_ || headerActions_->property("slug").toString() != args_.slug) {
        delete headerActions_;
        headerActions_ = actions_->buildHeaderActions(conversation, header_);
        if (headerActions_) {
            headerActions_->setProperty("slug", args_.slug);
            header_->layout()->addWidget(headerActions_);
        }
    }
}

void ChatDetailPage::State::refreshComposerParams() {
    const MessageInputParams& now = composer_->params();
    const QString conversationId = conversation_ ? conversation_->id : QString();
    const std::optional<QString> type = conversation_ ? conversation_->type : std::nullopt;
    // The available height is carried over from the present parameters, because it is set from the
    // layout of the message area and would be lost here.
    MessageInputParams next = chatPageComposerParams(
        args_.slug, conversationId, type, args_.isExternal, composerRichText_, now.availableHeight,
        [this](MessageInputSend send) { actions_->onComposerSend(std::move(send)); });
    // Only a change that matters reconfigures it: the pickers are watched anew.
    if (next.slug == now.slug && next.conversationId == now.conversationId &&
        next.isPrivate == now.isPrivate && next.enableMentions == now.enableMentions &&
        next.enableKeywordMentions == now.enableKeywordMentions) {
        return;
    }
    composer_->setParams(std::move(next));
}

// Decides what stands below the messages. A ban wins over a selection: banned shows the notice
// alone, selecting shows the selection bar, and otherwise the composer is visible with a reply or
// edit preview above it.
void ChatDetailPage::State::refreshBottomArea() {
    const bool banned = conversation_ && conversation_->isBanned;
    const bool selecting = !banned && selectionActive_;
    bannedNotice_->setVisible(banned);
    refreshComposerParams();
    composer_->setVisible(!banned && !selecting);
    // The bar exists only while selecting. buildSelectionBar() may return nothing, and then a
    // later refresh tries again.
    if (selecting && !selectionBar_) {
        selectionBar_ = actions_->buildSelectionBar(composer_->parentWidget());
        if (selectionBar_) {
            bottomArea_->addWidget(selectionBar_);
        }
    } else if (!selecting && selectionBar_) {
        selectionBar_->hide();
        selectionBar_->deleteLater();
        selectionBar_ = nullptr;
    }
    if (typing_) {
        // No typing row for a banned conversation or while selecting.
        typing_->setSuppressed(banned || selecting);
    }
    const std::optional<ChatMessage>& reply =
        container_.read(replyToMessageProvider(args_.slug)).state();
    // Banning or selecting removes the preview but leaves the reply in its provider, so the
    // preview comes back when selecting ends.
    if (reply && !banned && !selecting) {
        if (!replyPreview_) {
            // The close callback keeps the slug of this moment, so it clears the reply of the
            // conversation the preview was made for.
            const QString slug = args_.slug;
            replyPreview_ = new ReplyPreviewWidget(
                container_, reply->senderName, reply->content, reply->attachments,
                [this, slug] { container_.read(replyToMessageProvider(slug)).set(std::nullopt); },
                replyQuoteMentionProfiles(reply->mentions), composer_->parentWidget());
            // Inserted at the composer's index, which places it directly above the composer.
            bottomArea_->insertWidget(bottomArea_->indexOf(composer_), replyPreview_);
        } else {
            replyPreview_->setQuote(reply->senderName, reply->content, reply->attachments,
                                    replyQuoteMentionProfiles(reply->mentions));
        }
    } else if (replyPreview_) {
        // The preview's own close callback changes the provider and so leads here while the
        // preview is still running its handler. It is therefore hidden now and deleted on a later
        // turn, and the cleared pointer lets the next reply make a new one.
        replyPreview_->hide();
        replyPreview_->deleteLater();
        replyPreview_ = nullptr;
    }
    if (editing_ && !banned && !selecting) {
        if (!editPreview_) {
            editPreview_ = new EditingPreviewWidget(
                container_, editing_->content,
                [this] { container_.read(editingMessageProvider).set(std::nullopt); },
                composer_->parentWidget());
            bottomArea_->insertWidget(bottomArea_->indexOf(composer_), editPreview_);
        } else {
            editPreview_->setContent(editing_->content);
        }
    } else if (editPreview_) {
        // The same holds here: cancelling the edit from inside the preview leads to this branch.
        editPreview_->hide();
        editPreview_->deleteLater();
        editPreview_ = nullptr;
    }
}

void ChatDetailPage::State::refreshWatermark() {
    const std::optional<QString> watermarkName = confidentialWatermarkName(container_, args_.slug);
    const QString name = watermarkName.value_or(QString());
    // No name and an empty name both mean no watermark, and an existing one is removed.
    if (name.isEmpty()) {
        delete watermark_;
        watermark_ = nullptr;
        return;
    }
    WatermarkParams params;
    const QString conversationName =
        conversation_ ? conversation_->name.value_or(QString()) : QString();
    // With both names present the text is the conversation's name, three spaces, then the
    // watermark name: Sales and Ann give "Sales   Ann".
    params.text =
        conversationName.isEmpty() ? name : conversationName + QStringLiteral("   ") + name;
    if (conversation_ && conversation_->confidentialAt) {
        params.secondaryText =
            UtilDateTimeParser::formatDateWithAmPm(*conversation_->confidentialAt);
    }
    params.scale = 1;
    params.fontSize = 12;
    params.gap = 48;
    params.rowSpacing = 28;
    if (!watermark_) {
        auto* watermark = new TiledWatermark(params, messageArea_);
        watermark->setObjectName(QStringLiteral("chat-confidential-watermark"));
        // The watermark lies above the messages, so clicks must pass through it to reach them.
        watermark->setAttribute(Qt::WA_TransparentForMouseEvents);
        watermark_ = watermark;
        watermark_->show();
        // A new watermark has no geometry yet, and the area's size did not change. An existing one
        // keeps its place and just gets new parameters.
        messageArea_->relayout();
    } else {
        static_cast<TiledWatermark*>(watermark_)->setParams(params);
    }
}

void ChatDetailPage::State::showDragging(bool dragging) {
    // A repeated call with the same value must not start the fade again.
    if (isDraggingFiles_ == dragging) {
        return;
    }
    isDraggingFiles_ = dragging;
    messageLayerFade_->fadeTo(dragging ? draggingOpacity : 1.0);
    dragOverlay_->setVisible(dragging);
    dragOverlay_->raise();
}

void ChatDetailPage::State::popIfCurrentRoute() {
    // On desktop sizes the page is not taken away, and during teardown the navigator is left
    // alone.
    if (disposing_ || ScreenSizeUtil::isDesktopSize(&page_)) {
        return;
    }
    Navigator* navigator = Navigator::of(&page_);
    Route* route = Route::of(&page_);
    // The route must be the current one: pop() removes the top route, which could otherwise be
    // another page lying over this one.
    if (!navigator || !navigator->canPop() || !route || !route->isCurrent()) {
        return;
    }
    // The route leaves now; its page is deleted on a later turn.
    navigator->pop();
}

// Finds the other person in a private chat from the member list, and subscribes to that list on
// first use for a slug. The result is empty until the members have arrived; the subscription then
// calls refreshHeader(), which asks again.
QString ChatDetailPage::State::privatePeerId() {
    const QString slug = args_.slug;
    const ConversationMembersKey query{slug, std::nullopt};
    if (membersSlug_ != slug) {
        // Stored before listen(), so that a refreshHeader() set off by the subscription does not
        // subscribe a second time.
        membersSlug_ = slug;
        membersWatch_ =
            container_.listen(conversationMembersProvider(query), [this] { refreshHeader(); });
    }
    const QString viewer = viewerId();
    const AsyncValue<QList<ConversationMember>>& members =
        container_.read(conversationMembersProvider(query)).state();
    if (!members.hasValue() || members.hasError()) {
        return {};
    }
    // The first member who is not the viewer is the peer. If the viewer is the only member, the
    // result is empty.
    for (const ConversationMember& member : members.value()) {
        if (member.id != viewer) {
            return member.id;
        }
    }
    return {};
}

void ChatDetailPage::State::dropFiles(const QList<QUrl>& files) {
    // dropEvent() has already ended the drag look, so this call then returns at its first check.
    showDragging(false);
    composer_->handleDroppedFiles(files);
}
