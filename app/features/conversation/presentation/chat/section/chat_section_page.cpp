/*
 * Shows the chat and client lists with the open conversation's detail, and keeps both in step with
 * shared providers. A row click only settles a pending edit and writes the selection; the provider
 * listeners then lead to showSelection, which records the open slug and tab, and on to
 * placeDetail. That method alone decides whether the detail sits in the side pane or on a pushed
 * route, from the window width. Company, sort, tab and list changes meet in refreshRows, which
 * rebuilds the rows from provider state.
 */
#include "features/conversation/presentation/chat/section/chat_section_page.h"

#include "common_widget/views/disconnected_view.h"
#include "core/logging/dev_log.h"
#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/new_conversation_route.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/section/conversation_row_delegate.h"
#include "features/conversation/presentation/chat/section/conversation_rows_model.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/widgets/composer/dismiss_edit_dialog.h"
#include "l10n/app_localizations.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr char kChatSectionLogName[] = "ChatSection";

ConversationListType listTypeOf(ChatSectionTab tab) {
    return tab == ChatSectionTab::clients ? ConversationListType::client
                                          : ConversationListType::chat;
}

} // namespace

ChatSectionPage::ChatSectionPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("chatSectionPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* column = new QWidget(this);
    lists_ = column;
    column->setObjectName(QStringLiteral("chatSectionLists"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    tabs_ = new QTabBar(column);
    // The texts come from retranslate. Tab indexes are cast to and from ChatSectionTab, so the two
    // must keep the same numbering.
    tabs_->addTab(QString());
    tabs_->addTab(QString());
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    columnLayout->addWidget(tabs_);
    // Offline the cached rows stay; the view above them says why nothing new arrives.
    disconnected_ = new DisconnectedView(
        [this] { container_.read(pingClientProvider)->probeNow(); }, false, column);
    disconnected_->setVisible(false);
    columnLayout->addWidget(disconnected_);
    model_ = new ConversationRowsModel(this);
    list_ = new QListView(column);
    list_->setObjectName(QStringLiteral("chatSectionRows"));
    list_->setModel(model_);
    list_->setItemDelegate(new ConversationRowDelegate(list_));
    // Lets the view measure one row and reuse the size, which holds only while the delegate gives
    // the rows equal heights.
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The highlighted row is set through the model's selected slug, not the view's selection, so
    // it follows the open conversation even when that changes elsewhere.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    columnLayout->addWidget(list_, 1);
    emptyList_ = new QLabel(column);
    emptyList_->setAlignment(Qt::AlignCenter);
    emptyList_->setWordWrap(true);
    columnLayout->addWidget(emptyList_, 1);
    row->addWidget(column);

    paneHolder_ = new QWidget(this);
    paneHolder_->setObjectName(QStringLiteral("chatSectionDetail"));
    auto* paneLayout = new QVBoxLayout(paneHolder_);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneHint_ = new QLabel(paneHolder_);
    paneHint_->setAlignment(Qt::AlignCenter);
    paneLayout->addWidget(paneHint_);
    row->addWidget(paneHolder_, 1);

    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        // QCoro lets the coroutine run on after its task handle is dropped, so the click handler
        // needn't wait for the dialog inside openRow.
        QCoro::Task<void> opening = openRow(index.row());
        Q_UNUSED(opening);
    });
    // Reacts to clicks rather than to index changes, so the setCurrentIndex call in the provider
    // listener below doesn't write back. A click beside the tabs reports -1.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) {
            container_.read(chatSectionTabProvider).set(ChatSectionTab(index));
        }
    });

    retranslate();
    // The starting width class must be stored before followWidth first compares against it.
    wasWide_ = isWide();
    placeDetail(false);

    container_.listen(
        socketCheckCompanyIdProvider, this,
        [this](const QString& companyId) { followCompany(companyId); }, true);
    // An unknown connection state (nullopt) does not equal false, so the view appears only once
    // the app is known to be offline.
    container_.listen(
        checkHasInternetProvider, this,
        [this](const std::optional<bool>& online) { disconnected_->setVisible(online == false); },
        true);
    container_.listen(conversationSortStrategyProvider, this,
                      [this](const ConversationSortStrategy&) { refreshRows(); });
    // Changes the list only. The detail keeps its conversation until a selection provider changes.
    container_.listen(chatSectionTabProvider, this, [this](const ChatSectionTab&) {
        tabs_->setCurrentIndex(int(currentTab()));
        refreshRows();
    });
    container_.listen(selectedChatProvider, this,
                      [this](const std::optional<QString>&) { showSelection(); });
    container_.listen(selectedClientProvider, this,
                      [this](const std::optional<QString>&) { showSelection(); });
    container_.listen(
        chatReportJumpToTabProvider, this,
        [this](const std::optional<int>& tab) { consumeJumpRequest(tab); }, true);
    // Places a conversation that was already selected before this page was built.
    showSelection();
}

ChatSectionPage::~ChatSectionPage() = default;

bool ChatSectionPage::showsDisconnected() const {
    // Asks for the widget's own hidden flag: isVisible would also be false whenever the page or a
    // parent isn't on screen.
    return !disconnected_->isHidden();
}

ChatSectionTab ChatSectionPage::currentTab() const {
    return container_.read(chatSectionTabProvider).state();
}

bool ChatSectionPage::isWide() const {
    // Measures the whole window, because the page itself may get only part of it.
    return ScreenSizeUtil::isDesktopWidth(window()->width());
}

std::optional<ConversationListKey> ChatSectionPage::keyOf(ChatSectionTab tab) const {
    return conversationListKeyOrNull(
        companyId_.isEmpty() ? std::nullopt : std::optional<QString>(companyId_), listTypeOf(tab));
}

// Moves the page to another company. Listeners of the previous company's lists hang on
// listSubscriptions_ and are dropped by replacing that object; on the first call the delete gets
// null, which does nothing. Both lists are loaded, not just the visible one, and an empty company
// id yields no keys, so the rows end up empty.
void ChatSectionPage::followCompany(const QString& companyId) {
    companyId_ = companyId;
    delete listSubscriptions_;
    listSubscriptions_ = new QObject(this);
    for (const ChatSectionTab tab : {ChatSectionTab::chats, ChatSectionTab::clients}) {
        const std::optional<ConversationListKey> key = keyOf(tab);
        if (!key) {
            continue;
        }
        container_.listen(conversationListProvider(*key), listSubscriptions_,
                          [this](const ConversationListState&) { refreshRows(); });
        QCoro::Task<void> loading = container_.read(conversationListProvider(*key)).ensureLoaded();
        Q_UNUSED(loading);
    }
    refreshRows();
}

// Rebuilds the rows of the current tab. Without a key the list is empty and not loading, so the
// empty text shows.
void ChatSectionPage::refreshRows() {
    const ChatSectionTab tab = currentTab();
    QList<Conversation> rows;
    bool loading = false;
    if (const std::optional<ConversationListKey> key = keyOf(tab)) {
        const ConversationListState& state =
            container_.read(conversationListProvider(*key)).state();
        rows = orderConversations(state.conversations,
                                  container_.read(conversationSortStrategyProvider), false);
        loading = state.isLoading;
    }
    model_->setRows(std::move(rows));
    // The highlight belongs to the list the conversation was opened from: one opened under clients
    // marks no row while the chats tab is up.
    model_->setSelectedSlug(tab == openTab_ ? openSlug_ : QString());
    const bool empty = model_->rowCount() == 0;
    list_->setVisible(!empty);
    // While a first load runs with no rows, both the list and the empty text stay hidden, so "no
    // conversations" isn't claimed too early.
    emptyList_->setVisible(empty && !loading);
}

void ChatSectionPage::consumeJumpRequest(const std::optional<int>& tab) {
    if (!tab) {
        return;
    }
    if (*tab != int(ChatSectionTab::chats) && *tab != int(ChatSectionTab::clients)) {
        // Left for the list that will show it: collections and reports are not here yet.
        devLog(QStringLiteral("list %1 is not shown in the chat section yet").arg(*tab),
               QString::fromLatin1(kChatSectionLogName));
        return;
    }
    container_.read(chatSectionTabProvider).set(ChatSectionTab(*tab));
    // Consumed: the same request again is a new change.
    container_.read(chatReportJumpToTabProvider).set(std::nullopt);
}

QCoro::Task<void> ChatSectionPage::openRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        co_return;
    }
    const ChatSectionTab tab = currentTab();
    // Tab and conversation are copied before the dialog is awaited, since a refresh can replace
    // the model's rows while it is open and the index could then mean another row.
    const Conversation conversation = model_->rows().at(row);
    const bool switching = conversation.slug != openSlug_;
    // Asks only when leaving for a different conversation with a changed edit; an untouched edit
    // is left as it is.
    if (switching && container_.read(editingMessageProvider).state() &&
        container_.read(editDirtyProvider).state()) {
        QPointer<ChatSectionPage> self(this);
        QCoro::Task<DismissEditChoice> asking = showDismissEditDialog(this);
        const DismissEditChoice choice = co_await asking;
        // The page may be destroyed while the dialog is up, so self is checked before any member
        // is used.
        if (!self || choice == DismissEditChoice::cancel) {
            co_return;
        }
        if (choice == DismissEditChoice::save) {
            // Saving stays with the conversation the edit belongs to.
            if (const std::optional<MessageEditSave> save =
                    container_.read(messageEditSaveProvider).state()) {
                (*save)();
            }
            // The page stays on the current conversation after a save; opening the other row takes
            // another click.
            co_return;
        }
        // Reached on discard: both are cleared before the switch, so the next row click doesn't
        // ask about the dropped edit.
        container_.read(editDirtyProvider).set(false);
        container_.read(editingMessageProvider).set(std::nullopt);
    }
    // showSelection ignores a slug and tab that are already open, so selecting again would not
    // bring the page back.
    if (!switching && !isWide() && !route_) {
        placeDetail(true); // back from the pushed page: the same row opens it again
        co_return;
    }
    if (tab == ChatSectionTab::clients) {
        selectClientConversation(container_, conversation.slug, conversation);
    } else {
        selectChatConversation(container_, conversation.slug, conversation);
    }
}

// Takes the selection of the current tab's list and opens it if it differs from what is open. A
// cleared selection is ignored, so the last conversation stays in place.
void ChatSectionPage::showSelection() {
    const ChatSectionTab tab = container_.read(chatSectionTabProvider).state();
    const std::optional<QString> slug =
        container_
            .read(tab == ChatSectionTab::clients ? selectedClientProvider : selectedChatProvider)
            .state();
    if (!slug || slug->isEmpty() || (*slug == openSlug_ && tab == openTab_)) {
        return;
    }
    openSlug_ = *slug;
    openTab_ = tab;
    model_->setSelectedSlug(openSlug_);
    placeDetail(true);
}

ChatDetailPage::Args ChatSectionPage::argsFor(const QString& slug, ChatSectionTab tab,
                                              bool pushed) const {
    ChatDetailPage::Args args;
    args.slug = slug;
    args.isExternal = tab == ChatSectionTab::clients;
    const std::optional<Conversation>& held = container_.read(selectedConversationProvider).state();
    // The held conversation may be another one; then the detail gets only the slug and the list
    // kind.
    if (held && held->slug == slug) {
        args.conversation = held;
        args.collectionId = held->collectionId;
    }
    args.pushedAsRoute = pushed;
    return args;
}

// Puts the open conversation where the width calls for it, and can be called repeatedly. An
// existing pane or pushed page is switched to the new conversation instead of being rebuilt.
// reopenPushed matters only on a narrow window with no page on the stack: true pushes one, false
// leaves the list showing.
void ChatSectionPage::placeDetail(bool reopenPushed) {
    const bool wide = isWide();
    paneHolder_->setVisible(wide);
    // QWIDGETSIZE_MAX is Qt's value for no limit, so the narrow list fills the width again.
    lists_->setMaximumWidth(wide ? kListWidth : QWIDGETSIZE_MAX);
    const ChatDetailPaneFactory factory = container_.read(chatDetailPaneFactoryProvider);
    if (openSlug_.isEmpty()) {
        paneHint_->setVisible(true);
        return;
    }
    if (wide) {
        if (route_) {
            // Widened while the page was pushed: it moves beside the list.
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->removeRoute(route_);
            }
            route_.clear();
        }
        const ChatDetailPage::Args args = argsFor(openSlug_, openTab_, false);
        if (pane_) {
            factory.switchTo(pane_, args);
        } else {
            pane_ = factory.create(container_, args, paneHolder_);
            paneHolder_->layout()->addWidget(pane_);
            pane_->show();
        }
        paneHint_->setVisible(false);
        return;
    }
    if (pane_) {
        // pane_ is a QPointer and turns null by itself here, so the next wide layout creates a new
        // pane.
        delete pane_;
    }
    paneHint_->setVisible(true);
    // Both pointers turn null when their object is destroyed, so a page that was popped and
    // deleted isn't switched.
    if (route_ && routePage_) {
        factory.switchTo(routePage_, argsFor(openSlug_, openTab_, true));
        return;
    }
    if (!reopenPushed) {
        return;
    }
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        return;
    }
    QWidget* page = factory.create(container_, argsFor(openSlug_, openTab_, true), nullptr);
    routePage_ = page;
    route_ = navigator->push(new PageRoute(page, QStringLiteral("chat-detail")));
}

void ChatSectionPage::followWidth() {
    const bool wide = isWide();
    if (wide != wasWide_) {
        wasWide_ = wide;
        // Acts only when the width class flips. Narrowing passes false: the side pane closes and
        // the list shows, rather than a page being pushed by a mere resize. Widening passes true,
        // which the wide branch doesn't read.
        placeDetail(wide);
    }
}

void ChatSectionPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWidth();
}

void ChatSectionPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hidden under a pushed conversation the page gets no resize: the window tells.
    if (window() != watchedWindow_) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    // Catches a width change that happened before the filter was in place.
    followWidth();
}

bool ChatSectionPage::eventFilter(QObject* watched, QEvent* event) {
    // A resize can arrive both here and through resizeEvent; the second finds wasWide_ already
    // updated and does nothing. The event is passed on, not consumed.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        followWidth();
    }
    return QWidget::eventFilter(watched, event);
}

void ChatSectionPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Runs in the constructor and on each language change, so the tabs and both labels must exist
// before the first call.
void ChatSectionPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    tabs_->setTabText(int(ChatSectionTab::chats), texts.chat_section_chats());
    tabs_->setTabText(int(ChatSectionTab::clients), texts.chat_section_clients());
    emptyList_->setText(texts.chat_section_no_conversations());
    paneHint_->setText(texts.chat_section_select_conversation());
}
