/*
 * Shows the conversation lists in a column with a detail pane beside it at desktop width, and
 * pushes the detail as a route when narrower. Selections, the search text, the tab index and
 * one-shot requests live in providers read through container_; user actions write them, and the
 * listeners set up in the constructor answer by running refresh methods that read the state again.
 * The company id decides which list keys exist, so followCompany() stores it before rebinding the
 * list listeners and loading. Coroutines that use the page after a wait check a QPointer first, as
 * the page may be gone by then.
 */
#include "features/conversation/presentation/pages/chat_report_page.h"
#include "features/conversation/presentation/core_memory/pages/core_memory_detail_page.h"
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/toggle_app_drawer.h"
#include "core/socket/check/collection_socket_check_coordinator.h"
#include "core/socket/check/conversation_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/new_conversation_route.h"
#include "core/socket/families/socket_family_signals.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/presentation/offered/collection_list_view.h"
#include "features/collection/presentation/offered/collection_popovers.h"
#include "features/collection/presentation/providers/collection_detail_notifier.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/archive/providers/archive_permission_provider.h"
#include "features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/pages/chat_search_page.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/providers/conversation_search_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/report/providers/conversation_list_freshness_providers.h"
#include "features/conversation/presentation/widgets/chat_list/buzz_ring_effect.h"
#include "features/conversation/presentation/widgets/chat_list/chat_report_tab_bar.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_views.h"
#include "features/conversation/presentation/widgets/composer/dismiss_edit_dialog.h"
#include "features/conversation/presentation/widgets/create_conversation_side_sheet.h"
#include "features/conversation/presentation/widgets/invitation_accept_view.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr QRgb kChatReportBrand = 0xFF1D2AA6;
constexpr QRgb kChatReportBellBadge = 0xFFB00020;

// Collections have no list type and would fall through to chat, so callers deal with that tab
// before they come here.
ConversationListType listTypeOfTab(ChatReportTab tab) {
    switch (tab) {
    case ChatReportTab::client:
        return ConversationListType::client;
    case ChatReportTab::report:
        return ConversationListType::report;
    default:
        return ConversationListType::chat;
    }
}

// The way back from listTypeOfTab(); it never yields the collections tab.
ChatReportTab tabOfListType(ConversationListType type) {
    switch (type) {
    case ConversationListType::client:
        return ChatReportTab::client;
    case ConversationListType::report:
        return ChatReportTab::report;
    case ConversationListType::chat:
        break;
    }
    return ChatReportTab::chat;
}

// Started and left to run: each step checks that the page is still there.
template <class Task> void startChatReportTask(Task task) {
    // Dropping the task object does not cancel a QCoro coroutine: it has already started and runs
    // on to its end, and its result is lost.
    Q_UNUSED(task);
}

// A task that is already finished, for a callback that must return something to await after the
// page has gone.
QCoro::Task<void> chatReportNothing() {
    co_return;
}

} // namespace

// The order of the steps matters: widgets first, then the initial tab, then permissions_ and the
// texts, then the listeners, and the company at the end. The listeners and followCompany() reach
// refresh methods that use the widgets without testing most of them for null.
ChatReportPage::ChatReportPage(ProviderContainer& container, int initialTab, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("chatReportPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // This label and main_ share the root layout; refresh() shows exactly one of the two.
    noCompany_ = new QLabel(this);
    noCompany_->setAlignment(Qt::AlignCenter);
    root->addWidget(noCompany_);

    main_ = new QWidget(this);
    auto* row = new QHBoxLayout(main_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    root->addWidget(main_, 1);

    column_ = new QWidget(main_);
    column_->setObjectName(QStringLiteral("chatReportLists"));
    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    buildHeader(column_);
    columnLayout->addWidget(header_);
    tabBar_ = new ChatReportTabBar(column_);
    columnLayout->addWidget(tabBar_);
    tabDivider_ = new QWidget(column_);
    tabDivider_->setFixedHeight(1);
    tabDivider_->setAutoFillBackground(true);
    columnLayout->addWidget(tabDivider_);
    tabs_ = new QStackedWidget(column_);
    columnLayout->addWidget(tabs_, 1);
    // The order of insertion becomes the index in tabs_ and has to agree with the numbers of
    // ChatReportTab, because tab bar indexes are passed straight to the stack.
    for (const ChatReportTab tab : {ChatReportTab::chat, ChatReportTab::client,
                                    ChatReportTab::collections, ChatReportTab::report}) {
        // No panel is stored for collections, so that slot of panels_ stays null and loops over
        // panels_ have to test for it.
        if (tab == ChatReportTab::collections) {
            collections_ = new CollectionListView(
                container_,
                [this](const Conversation& conversation, const QString& collectionId) {
                    // Handled as a chat tap that carries the collection's id. The id matters only
                    // when a page is pushed; beside the list, refreshDetail() reads the open
                    // collection itself.
                    startChatReportTask(
                        onConversationTap(conversation, ConversationListType::chat, collectionId));
                },
                tabs_);
            tabs_->addWidget(collections_);
            continue;
        }
        const ConversationListType type = listTypeOfTab(tab);
        ConversationListPanel::Actions actions;
        actions.tap = [this, type](const Conversation& conversation) {
            startChatReportTask(onConversationTap(conversation, type));
        };
        // Report rows can be neither moved to a collection nor archived from here, and the
        // core-memory row belongs to the report panel alone.
        if (type != ConversationListType::report) {
            actions.context = [this](const Conversation& conversation, QPoint at) {
                if (!conversation.id.isEmpty()) {
                    showMoveToCollectionPopover(container_, this, conversation, at);
                }
            };
            actions.archive = [this](const Conversation& conversation) {
                archiveFromSwipe(conversation);
            };
        } else {
            actions.coreMemory = [this] { onCoreMemoryTap(); };
        }
        // One retry serves two failures: with a query typed it repeats the search, otherwise it
        // reloads this panel's list. The key is worked out at the moment of the tap, so after a
        // company change it addresses the new company's list.
        actions.retry = [this, type] {
            if (!container_.read(chatReportSearchQueryProvider).state().trimmed().isEmpty()) {
                retryActiveSearch();
            } else if (const std::optional<ConversationListKey> key = keyOf(type)) {
                startChatReportTask(
                    container_.read(conversationListProvider(*key)).loadConversations());
            }
        };
        if (type == ConversationListType::chat) {
            actions.create = [this] { createNewConversation(); };
        }
        actions.nearEnd = [this, type] { onNearEnd(type); };
        auto* panel = new ConversationListPanel(type == ConversationListType::report,
                                                std::move(actions), tabs_);
        panel->setObjectName(QStringLiteral("conversationListPanel_%1").arg(int(tab)));
        panel->setImageCache(container_.read(imageCacheProvider));
        panels_[std::size_t(tab)] = panel;
        tabs_->addWidget(panel);
    }
    row->addWidget(column_);

    fab_ = new QPushButton(column_);
    fab_->setObjectName(QStringLiteral("chatReportFab"));
    fab_->setFixedSize(56, 56);
    fab_->setIconSize(QSize(24, 24));
    fab_->setCursor(Qt::PointingHandCursor);
    fab_->setStyleSheet(
        QStringLiteral("QPushButton { background: #1D2AA6; border-radius: 28px; }"));
    // Ownership is read at the click. refreshHeader() picks the icon and the accessible name from
    // the same provider, so both have to change together.
    connect(fab_, &QPushButton::clicked, this, [this] {
        if (container_.read(isCurrentCompanyOwnerProvider)) {
            onCoreMemoryTap();
        } else {
            startChatReportTask(openStaffReport());
        }
    });

    detailHolder_ = new QWidget(main_);
    detailHolder_->setObjectName(QStringLiteral("chatReportDetail"));
    auto* detailLayout = new QVBoxLayout(detailHolder_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(detailHolder_, 1);

    // Before the tab listener: the first tab is not a change.
    tabBar_->setCurrentIndex(qBound(0, initialTab, 3));
    // An initialTab of 7 became 3 and -1 became 0 above. The stack is set by hand because
    // onTabChanged() is not connected yet.
    tabs_->setCurrentIndex(tabBar_->currentIndex());
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) { onTabChanged(index); });

    // Made before retranslate(), which ends in refreshHeader(), where permissions_ is used as soon
    // as there is a company.
    permissions_ = std::make_unique<PermissionWidgetRef>(container_, this, [this] { refresh(); });
    retranslate();

    // Watching the driver keeps the 20-second freshness tick running while the page exists.
    container_.listen(conversationListFreshnessDriverProvider, this, [](const std::monostate&) {});
    // The tick's value is of no interest; each change asks for a check of the tab in view and
    // leaves the others alone.
    container_.listen(conversationListFreshnessTickProvider, this,
                      [this](const int&) { refreshActiveTabIfLoaded(); });
    // Passes false, so a change of company here also clears the selections; the first binding is
    // done by the direct call at the end of the constructor.
    container_.listen(socketCheckCompanyIdProvider, this,
                      [this](const QString& companyId) { followCompany(companyId, false); });
    container_.listen(sessionProvider, this, [this](const SessionState&) { refresh(); });
    container_.listen(isCurrentCompanyOwnerProvider, this, [this](const bool&) { refresh(); });
    container_.listen(conversationSortStrategyProvider, this,
                      [this](const ConversationSortStrategy&) { refreshPanels(); });
    // Besides repainting, this starts and ends the search listeners, which refreshPanel() creates
    // for a typed query and deletes for a blank one.
    container_.listen(chatReportSearchQueryProvider, this,
                      [this](const QString&) { refreshPanels(); });
    container_.listen(chatReportSearchVisibleProvider, this,
                      [this](const bool&) { refreshHeader(); });
    // The title, the hidden chrome of an open collection and the detail all read the tab from this
    // provider and not from the tab bar, so they are refreshed when it changes.
    container_.listen(chatReportTabIndexProvider, this, [this](const int&) {
        refreshHeader();
        refreshCollectionChrome();
        refreshDetail();
    });
    container_.listen(
        selectedCollectionProvider, this,
        [this](const std::optional<Collection>& collection) { followCollection(collection); },
        true);
    for (const auto* selection :
         {&selectedChatProvider, &selectedClientProvider, &chatReportSelectedReportProvider}) {
        container_.listen(*selection, this,
                          [this](const std::optional<QString>&) { refreshSelection(); });
    }
    container_.listen(chatReportCoreMemorySelectedProvider, this,
                      [this](const bool&) { refreshSelection(); });
    container_.listen(selectedConversationProvider, this,
                      [this](const std::optional<Conversation>&) { refreshDetail(); });
    container_.listen(buzzNotifierProvider, this, [this](const BuzzState& buzz) {
        for (ConversationListPanel* panel : panels_) {
            if (panel) {
                panel->model()->setBuzzingSlugs(buzz.buzzingSlugs);
            }
        }
        refreshPanels();
    });
    container_.listen(conversationConfidentialityProvider, this,
                      [this](const QSet<QString>& slugs) {
                          for (ConversationListPanel* panel : panels_) {
                              if (panel) {
                                  panel->model()->setConfidentialSlugs(slugs);
                              }
                          }
                      });
    container_.listen(
        reducedMotionProvider, this,
        [this](const bool& still) {
            for (ConversationListPanel* panel : panels_) {
                if (panel) {
                    panel->setStill(still);
                }
            }
        },
        true);
    // Consuming the request resets the provider to empty, which is a change too; the test lets
    // that second change pass without effect.
    container_.listen(chatReportPendingCollectionProvider, this,
                      [this](const std::optional<Collection>& collection) {
                          if (collection) {
                              consumePendingCollection();
                          }
                      });
    container_.listen(chatReportJumpToTabProvider, this, [this](const std::optional<int>& tab) {
        if (tab) {
            consumeJumpRequest();
        }
    });
    // The sheet is put off to the next turn of the event loop here, unlike in afterFirstFrame(),
    // which already runs from a timer.
    container_.listen(chatReportTriggerCreateMemoryProvider, this, [this](const bool& asked) {
        if (asked) {
            consumeCreateMemoryTrigger(true);
        }
    });
    container_.listen(
        selfMembershipEventProvider, this, [this](const std::optional<SelfMembershipEvent>& event) {
            if (!event) {
                return;
            }
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            // A name of blanks only counts as missing and is replaced by a general wording; other
            // names are shown untrimmed.
            const QString name = event->name.trimmed().isEmpty()
                                     ? texts.conversationTexts().chat_report_the_conversation()
                                     : event->name;
            // Both cases show a toast, but only a ban takes the conversation out of the selection.
            if (event->isBanned) {
                AppToast::show(texts.conversationTexts().chat_report_removed_from().arg(name),
                               {.isError = true});
                clearSelectionForSlug(container_, event->slug);
            } else {
                AppToast::show(texts.conversationTexts().chat_report_restored_to().arg(name),
                               {.isSuccess = true});
            }
        });
    // An archived conversation is deselected in the same way as one the member was removed from,
    // without a toast from this page.
    container_.listen(conversationArchivedEventProvider, this,
                      [this](const std::optional<ConversationArchivedEvent>& event) {
                          if (event) {
                              clearSelectionForSlug(container_, event->slug);
                          }
                      });
    container_.listen(notificationUnreadCountProvider, this,
                      [this](const int&) { refreshHeader(); });

    {
        // The listeners for these two sets are registered without the trailing true that some
        // others pass, so the models get the current values by hand.
        const BuzzState& buzz = container_.read(buzzNotifierProvider).state();
        const QSet<QString>& confidential =
            container_.read(conversationConfidentialityProvider).state();
        for (ConversationListPanel* panel : panels_) {
            if (panel) {
                panel->model()->setBuzzingSlugs(buzz.buzzingSlugs);
                panel->model()->setConfidentialSlugs(confidential);
            }
        }
    }
    // Set before followCompany(), whose refresh() ends in followWidth(). Otherwise the first pass
    // could be taken for a change between narrow and desktop width.
    wasDesktop_ = isDesktop();
    // Without a company both ids are empty and compare as equal; the true makes bindLists() run
    // all the same.
    followCompany(container_.read(socketCheckCompanyIdProvider), true);
    // Loading and waiting requests are left until the constructor has returned. With the page as
    // context object, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

// Defined here because destroying permissions_ needs the complete PermissionWidgetRef type, which
// this file includes.
ChatReportPage::~ChatReportPage() = default;

// Makes two rows, title and search, one above the other. All the buttons are made at once whatever
// the width or the permissions; refreshHeader() later decides what shows.
void ChatReportPage::buildHeader(QWidget* column) {
    header_ = new QWidget(column);
    header_->setObjectName(QStringLiteral("chatReportHeader"));
    auto* stack = new QVBoxLayout(header_);
    stack->setContentsMargins(16, 10, 12, 10);
    stack->setSpacing(0);

    titleRow_ = new QWidget(header_);
    auto* titleLayout = new QHBoxLayout(titleRow_);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(8);
    menu_ = new InkIconButton(QStringLiteral("assets/svgs/hamburger_menu_icon.svg"), titleRow_);
    menu_->setIconSize(22);
    menu_->setOnTap([this] { toggleAppDrawer(this, &container_); });
    titleLayout->addWidget(menu_);
    title_ = new QLabel(titleRow_);
    title_->setObjectName(QStringLiteral("chatReportTitle"));
    title_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{18, 600, 1.2}));
    // Ignoring the label's own width keeps a long title from pushing the column wider; it gets
    // what the buttons leave over.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleLayout->addWidget(title_, 1);
    // A fixed box without a layout, so that the badge can lie over the corner of the button.
    bell_ = new QWidget(titleRow_);
    bell_->setFixedSize(36, 36);
    auto* bellButton =
        new InkIconButton(QStringLiteral("assets/svgs/nav/notification_icon.svg"), bell_);
    bellButton->setIconSize(22);
    bellButton->setGeometry(0, 0, 36, 36);
    // The request is a counter and not a flag: going from 4 to 5 is a change, so a repeated tap is
    // noticed without anybody having to reset the value.
    bellButton->setOnTap([this] {
        ProviderContainer& scope = container_;
        scope.read(chatReportNotificationRequestsProvider)
            .set(scope.read(chatReportNotificationRequestsProvider).state() + 1);
    });
    bellBadge_ = new QLabel(bell_);
    bellBadge_->setObjectName(QStringLiteral("chatReportBellBadge"));
    bellBadge_->setAlignment(Qt::AlignCenter);
    // The mask drops the alpha byte, so 0xFFB00020 is written as b00020. The width of 6 filled
    // with '0' would keep leading zeros of a darker red.
    bellBadge_->setStyleSheet(
        QStringLiteral("QLabel { background: #%1; color: white; "
                       "border-radius: 8px; font-size: 10px; padding: 0 3px; }")
            .arg(kChatReportBellBadge & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    // Lets a click on the badge reach the button under it.
    bellBadge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLayout->addWidget(bell_);
    searchToggle_ = new InkIconButton(QStringLiteral("assets/svgs/search.svg"), titleRow_);
    searchToggle_->setObjectName(QStringLiteral("chatReportSearchToggle"));
    searchToggle_->setIconSize(20);
    searchToggle_->setThemeTinted(true);
    searchToggle_->setOnTap([this] { toggleSearch(); });
    titleLayout->addWidget(searchToggle_);
    create_ = new InkIconButton(QStringLiteral("assets/svgs/chat_add.svg"), titleRow_);
    create_->setObjectName(QStringLiteral("chatReportCreate"));
    create_->setIconSize(22);
    create_->setThemeTinted(true);
    create_->setOnTap([this] { createNewConversation(); });
    titleLayout->addWidget(create_);
    stack->addWidget(titleRow_);

    searchRow_ = new QWidget(header_);
    auto* searchLayout = new QHBoxLayout(searchRow_);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(8);
    search_ = new CommonSearchField(searchRow_);
    search_->setOnChanged([this](const QString& text) { onSearchChanged(text); });
    search_->setOnClear([this] { clearSearch(); });
    searchLayout->addWidget(search_, 1);
    closeSearch_ = new InkIconButton(QStringLiteral("assets/icons/lucide/x.svg"), searchRow_);
    closeSearch_->setIconSize(20);
    closeSearch_->setOnTap([this] { toggleSearch(); });
    searchLayout->addWidget(closeSearch_);
    // Escape closes the search it opened and gives the focus back to its toggle.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), searchRow_);
    // Limits Escape to the time when the focus is inside the search row, so other uses of the key
    // on the page are left alone.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // toggleSearch() flips the state, so without this test Escape on a closed search would
        // open it.
        if (container_.read(chatReportSearchVisibleProvider).state()) {
            toggleSearch();
            searchToggle_->setFocus(Qt::ShortcutFocusReason);
        }
    });
    stack->addWidget(searchRow_);
    searchRow_->setVisible(false);
}

// Runs at construction and on each language change. It ends in refreshHeader() because the title
// and the floating button's accessible name depend on state and are chosen there.
void ChatReportPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    noCompany_->setText(texts.role_no_company());
    // Uses the same index as panels_. Entry 2, for collections, names a tab but has no panel,
    // which the loop below skips.
    const std::array<QString, 4> titles{texts.conversationTexts().chat_report_internal_chat(),
                                        texts.conversationTexts().chat_report_business(),
                                        texts.conversationTexts().chat_report_private(),
                                        texts.storage_module_report()};
    tabBar_->setTitles(titles);
    searchToggle_->setAccessibleName(texts.search());
    closeSearch_->setAccessibleName(texts.close());
    search_->setHintText(texts.search());
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        if (ConversationListPanel* panel = panels_[i]) {
            panel->setLabels(texts.conversationTexts().reactor_you(),
                             texts.conversationTexts().chat_report_new_invitation(),
                             texts.my_core_memory(),
                             texts.conversationTexts().chat_report_core_memory_subtitle());
            // Each list reads as the tab it belongs to.
            panel->list()->setAccessibleName(titles.at(i));
            panel->setUnreadLabel(texts.conversationTexts().chat_list_unread_count());
            panel->setContextActionName(texts.conversationTexts().collection_move_row_action());
        }
    }
    refreshHeader();
}

QString ChatReportPage::title() const {
    return title_->text();
}

Route* ChatReportPage::pushedRoute() const {
    return route_;
}

QWidget* ChatReportPage::floatingButton() const {
    return fab_;
}

QWidget* ChatReportPage::createButton() const {
    return create_;
}

QWidget* ChatReportPage::searchButton() const {
    return searchToggle_;
}

int ChatReportPage::orderSorts(ChatReportTab tab) const {
    return orders_[std::size_t(tab)].sortCount();
}

int ChatReportPage::currentTab() const {
    return tabBar_->currentIndex();
}

ConversationListPanel* ChatReportPage::panel(ChatReportTab tab) const {
    return panels_[std::size_t(tab)];
}

bool ChatReportPage::isDesktop() const {
    return ScreenSizeUtil::isDesktopSize(this);
}

// An empty id in the session becomes no id, so the list models are not given an empty string as a
// user.
std::optional<QString> ChatReportPage::userId() const {
    const QString id = container_.read(sessionProvider).state().userId();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

// Asks both the page's own company id and the session's flag. While the session already has a
// company but the id has not arrived, this is false, hasCompany() is false too, and refresh()
// shows the no-company label.
bool ChatReportPage::externalOnly() const {
    const SessionState& session = container_.read(sessionProvider).state();
    return !hasCompany() && session.hasExternalConversation && !session.hasCompany;
}

// No key means there is no list of this type to read or load, and callers then do nothing.
std::optional<ConversationListKey> ChatReportPage::keyOf(ConversationListType type) const {
    return conversationListKeyOrNull(
        hasCompany() ? std::optional<QString>(companyId_) : std::nullopt, type);
}

// Without a company the tab bar is hidden and its index does not count: a user with only external
// conversations has the client list. The collections tab has no list type and gives nothing.
std::optional<ConversationListType> ChatReportPage::activeListType() const {
    if (!hasCompany()) {
        return externalOnly() ? std::optional(ConversationListType::client) : std::nullopt;
    }
    switch (ChatReportTab(tabBar_->currentIndex())) {
    case ChatReportTab::chat:
        return ConversationListType::chat;
    case ChatReportTab::client:
        return ConversationListType::client;
    case ChatReportTab::report:
        return ConversationListType::report;
    case ChatReportTab::collections:
        break;
    }
    return std::nullopt;
}

// In spite of its name it is also the key for loading and checking the list: list and search
// providers take the same key.
std::optional<ConversationListKey> ChatReportPage::activeSearchKey() const {
    const std::optional<ConversationListType> type = activeListType();
    return type ? keyOf(*type) : std::nullopt;
}

void ChatReportPage::afterFirstFrame() {
    // Opens the gate for maybeAutoSelectReport(), which refuses to choose before this point.
    firstFrameDone_ = true;
    // The initial tab was set before the signal was connected, so the provider has not heard of it
    // yet.
    container_.read(chatReportTabIndexProvider).set(tabBar_->currentIndex());
    // The two calls complement each other: the first loads a list that needs it, the second checks
    // one that is already fetched and returns at once while a load is running.
    ensureLoadedForActiveTab();
    refreshActiveTabIfLoaded();
    // Requests left while the page was not shown.
    consumePendingCollection();
    // The listener reacts to changes, so a request made before the page existed has to be read
    // here.
    if (container_.read(chatReportJumpToTabProvider).state()) {
        consumeJumpRequest();
    }
    if (container_.read(chatReportTriggerCreateMemoryProvider).state()) {
        consumeCreateMemoryTrigger(false);
    }
    refresh();
}

// Called once from the constructor and then on each change of the company id. companyId_ is stored
// before anything else, because keyOf() builds the list keys from it.
void ChatReportPage::followCompany(const QString& companyId, bool initial) {
    const bool changed = companyId != companyId_;
    companyId_ = companyId;
    if (changed || initial) {
        bindLists();
    }
    // The first call leaves selections alone, so a page that is built again shows what was
    // selected before. A real change clears them, because they belong to the old company's lists.
    if (changed && !initial) {
        container_.read(selectedChatProvider).set(std::nullopt);
        container_.read(chatReportSelectedReportProvider).set(std::nullopt);
        container_.read(selectedClientProvider).set(std::nullopt);
        container_.read(selectedConversationProvider).set(std::nullopt);
        container_.read(chatReportCoreMemorySelectedProvider).set(false);
        // Lets the new company's report list choose its first conversation again.
        container_.read(chatReportAutoSelectDoneProvider).set(false);
        // Going back to the first tab runs onTabChanged(), which loads the list.
        if (tabBar_->currentIndex() != 0) {
            setTab(0);
        }
        if (!container_.read(chatReportSearchQueryProvider).state().isEmpty()) {
            clearSearch();
        }
        // Needed when the first tab was open already: setTab() is then not called and nothing else
        // would load the new company's list.
        ensureLoadedForActiveTab();
    }
    refresh();
}

// Replaces the list listeners as a group. They are tied to listSubscriptions_, so deleting that
// object ends those of the old company together. The search listeners go as well, because their
// keys are of the old company too; refreshPanel() makes new ones while a query is typed.
void ChatReportPage::bindLists() {
    delete searchSubscriptions_;
    searchSubscriptions_ = nullptr;
    delete listSubscriptions_;
    listSubscriptions_ = new QObject(this);
    // Forgotten so that the same message from the new company's list is shown again.
    lastChatError_.reset();
    for (const ConversationListType type :
         {ConversationListType::chat, ConversationListType::client, ConversationListType::report}) {
        const std::optional<ConversationListKey> key = keyOf(type);
        if (!key) {
            continue;
        }
        container_.listen(conversationListProvider(*key), listSubscriptions_,
                          [this, type](const ConversationListState& state) {
                              refreshPanel(tabOfListType(type));
                              refreshCounts();
                              refreshDetail();
                              // Errors of the client and report lists are not toasted here; those
                              // lists only refresh their panel, the counts and the detail.
                              if (type == ConversationListType::chat && hasCompany()) {
                                  // Toasted once per change of the message.
                                  if (state.error && state.error != lastChatError_) {
                                      AppToast::show(
                                          AppLocalizationsExt::resolve_api_error(
                                              AppLocalizations::orEnglish(this), *state.error),
                                          {.isError = true});
                                  }
                                  // Stored also when it is empty. A repeated error A, A is toasted
                                  // once, while A, none, A is toasted twice.
                                  lastChatError_ = state.error;
                              }
                          });
    }
}

// Repaints the whole page from the current state. The last step, followWidth(), also places the
// floating button and refreshes the detail, so callers need nothing more after it.
void ChatReportPage::refresh() {
    const bool company = hasCompany();
    const bool external = externalOnly();
    noCompany_->setVisible(!company && !external);
    main_->setVisible(company || external);
    tabBar_->setVisible(company);
    // The hidden tab bar may point elsewhere, so the stack is put on the client list directly.
    if (!company && external) {
        tabs_->setCurrentIndex(int(ChatReportTab::client));
    }
    refreshHeader();
    refreshPanels();
    refreshCounts();
    refreshSelection();
    followWidth();
}

void ChatReportPage::refreshHeader() {
    const bool desktop = isDesktop();
    const bool company = hasCompany();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The stored flag alone is not enough: below desktop size search is a page of its own, and
    // without a company there is no search, so the title row stays.
    const bool searchShown =
        desktop && company && container_.read(chatReportSearchVisibleProvider).state();
    titleRow_->setVisible(!searchShown);
    searchRow_->setVisible(searchShown);
    QString title;
    if (!company) {
        title = texts.conversationTexts().chat_report_client();
    } else {
        // Follows the provider, which onTabChanged() and afterFirstFrame() write; a value outside
        // 0 to 3 gets the general title.
        switch (container_.read(chatReportTabIndexProvider).state()) {
        case 0:
            title = texts.conversationTexts().chat_report_internal_chat();
            break;
        case 1:
            title = texts.conversationTexts().chat_report_business();
            break;
        case 2:
            title = texts.conversationTexts().chat_report_private();
            break;
        case 3:
            title = texts.storage_module_report();
            break;
        default:
            title = texts.conversationTexts().chat_report_title();
        }
    }
    title_->setText(title);
    menu_->setVisible(!desktop);
    // The bell and the floating button show only below desktop sizes; a change of width
    // comes back here, so their contents are made only while they show.
    const bool narrowCompany = company && !desktop;
    bell_->setVisible(narrowCompany);
    searchToggle_->setVisible(company);
    create_->setVisible(company &&
                        permissions_->hasPermission(QStringLiteral("create_conversation")));
    if (narrowCompany) {
        const int unread = container_.read(notificationUnreadCountProvider);
        bellBadge_->setVisible(unread > 0);
        bellBadge_->setText(ConversationRowTexts::badgeText(unread));
        // Sized before it is moved, so the right edge stays on the edge of the bell: a badge 20 px
        // wide goes to x = 36 - 20 = 16, and a longer number grows to the left.
        bellBadge_->adjustSize();
        bellBadge_->move(bell_->width() - bellBadge_->width(), 0);
    }
    fab_->setVisible(narrowCompany);
    if (narrowCompany) {
        const bool owner = container_.read(isCurrentCompanyOwnerProvider);
        // Drawn for the current pixel ratio, so it is sharp on dense screens too.
        fab_->setIcon(QIcon(SvgPixmap::render(owner ? QStringLiteral("assets/svgs/core_memory.svg")
                                                    : QStringLiteral("assets/svgs/report.svg"),
                                              QSize(24, 24), devicePixelRatioF(), Qt::white)));
        fab_->setAccessibleName(owner ? texts.my_core_memory() : texts.storage_module_report());
    }
    // The divider fills itself from its palette, so the theme's colour is copied in on each
    // refresh and does not follow a theme change by itself.
    QPalette palette = tabDivider_->palette();
    palette.setColor(QPalette::Window, ThemeController::themeOf(this).colors.divider);
    tabDivider_->setPalette(palette);
}

void ChatReportPage::refreshPanels() {
    for (const ChatReportTab tab :
         {ChatReportTab::chat, ChatReportTab::client, ChatReportTab::report}) {
        refreshPanel(tab);
    }
}

// Brings one panel up to date: it picks list or search results, orders them, sets what may be
// swiped and hands the rows over. Both listeners and full refreshes call it, so it has to bear
// being run again with nothing changed.
void ChatReportPage::refreshPanel(ChatReportTab tab) {
    ConversationListPanel* panel = panels_[std::size_t(tab)];
    const ConversationListType type = listTypeOfTab(tab);
    const std::optional<ConversationListKey> key = keyOf(type);
    // Without a key the panel keeps what it last showed; refresh() hides the parts that do not
    // apply.
    if (!panel || !key) {
        return;
    }
    const ConversationListState& state = container_.read(conversationListProvider(*key)).state();
    const QString query = container_.read(chatReportSearchQueryProvider).state().trimmed();
    if (query.isEmpty()) {
        // Searches live only while a query is typed.
        delete searchSubscriptions_;
        // Set to null because the branch below uses the pointer to tell whether a search is
        // already being followed. Deleting null does nothing, so repeated calls without a query
        // are harmless.
        searchSubscriptions_ = nullptr;
    } else {
        if (!searchSubscriptions_) {
            searchSubscriptions_ = new QObject(this);
            // The listeners recorded in the set went away with the old owner object, so the record
            // starts empty too.
            searchedTabs_.clear();
        }
        // This method runs on each change of a list; without the set each run would add one more
        // listener for the same tab.
        if (!searchedTabs_.contains(int(tab))) {
            searchedTabs_.insert(int(tab));
            container_.listen(conversationSearchProvider(*key), searchSubscriptions_,
                              [this, tab](const ConversationSearchState&) { refreshPanel(tab); });
        }
    }
    // Points into the provider's state and is used only during this call.
    const ConversationSearchState* search =
        query.isEmpty() ? nullptr : &container_.read(conversationSearchProvider(*key)).state();
    const ConversationListView view = resolveConversationListView(query, state, search);
    const bool report = type == ConversationListType::report;
    // Search results keep the order in which they come. The plain list is sorted by the chosen
    // strategy, with one order object per tab, so sorting one tab does not disturb another.
    const QList<Conversation> rows =
        view.searching ? view.items
                       : orders_[std::size_t(tab)].ordered(
                             view.items, container_.read(conversationSortStrategyProvider), report);
    const bool desktop = isDesktop();
    panel->model()->setUserId(userId());
    if (!report && !desktop) {
        // Only rows whose archiving is allowed get the swipe.
        QSet<QString> archivable;
        // Remembers the answer per creator for this pass: ten rows by two creators read the
        // permission twice, not ten times. Rows without a creator share the empty key.
        QHash<QString, bool> byCreator;
        for (const Conversation& row : rows) {
            // archiveFromSwipe() refuses a conversation without an id, so such a row is not
            // offered the swipe either.
            if (row.id.isEmpty()) {
                continue;
            }
            const QString creator = row.creatorId.value_or(QString());
            auto found = byCreator.find(creator);
            if (found == byCreator.end()) {
                found = byCreator.insert(creator,
                                         container_.read(canArchiveConversationProvider(creator)));
            }
            if (*found) {
                archivable.insert(row.id);
            }
        }
        panel->model()->setArchivableIds(std::move(archivable));
    } else {
        // Empties the set, so rows that could be swiped on a narrow page lose that mark once it is
        // wide.
        panel->model()->setArchivableIds({});
    }
    panel->setSwipeEnabled(!report && !desktop);
    // Only the chat list offers to create a conversation, and only with the permission.
    const bool mayCreate = type == ConversationListType::chat &&
                           permissions_->hasPermission(QStringLiteral("create_conversation"));
    // The third value looks at the loaded list and not at the rows shown, so a search without hits
    // still tells the panel that the list has conversations.
    panel->show(view, rows, !state.conversations.isEmpty(), mayCreate, state.isLoadingMore);
    if (report) {
        // The core-memory row is for the company's owner and is left out of search results.
        panel->setCoreMemoryRow(!view.searching && container_.read(isCurrentCompanyOwnerProvider),
                                container_.read(chatReportCoreMemorySelectedProvider).state());
        // Choosing waits for a settled, unfiltered list; otherwise the first hit of a search could
        // become the selection.
        if (!view.searching && !view.loading) {
            maybeAutoSelectReport(rows);
        }
    }
}

// A type without a key counts as 0. Collections get no count.
void ChatReportPage::refreshCounts() {
    const auto total = [this](ConversationListType type) {
        const std::optional<ConversationListKey> key = keyOf(type);
        return key ? container_.read(conversationListProvider(*key)).unreadTotal() : 0;
    };
    tabBar_->setCounts(total(ConversationListType::chat), total(ConversationListType::client),
                       total(ConversationListType::report));
}

void ChatReportPage::refreshSelection() {
    // No selection becomes an empty slug, which is what the models are given to clear their mark.
    const auto slugOf = [this](const auto& provider) {
        return container_.read(provider).state().value_or(QString());
    };
    // The panels are made together in the constructor, so testing the first covers the three.
    if (panels_[0]) {
        panels_[std::size_t(ChatReportTab::chat)]->model()->setSelectedSlug(
            slugOf(selectedChatProvider));
        panels_[std::size_t(ChatReportTab::client)]->model()->setSelectedSlug(
            slugOf(selectedClientProvider));
        ConversationListPanel* report = panels_[std::size_t(ChatReportTab::report)];
        report->model()->setSelectedSlug(slugOf(chatReportSelectedReportProvider));
        // Keeps the row as visible as it was and changes only its selected mark. isVisibleTo() is
        // used because isVisible() is false whenever the report tab or the page is hidden, which
        // would take the row away.
        report->setCoreMemoryRow(report->coreMemoryRow()->isVisibleTo(report),
                                 container_.read(chatReportCoreMemorySelectedProvider).state());
    }
    refreshDetail();
}

// First works out from the providers what the pane should show, then compares that with the
// signature of what it shows now. It is called after nearly every change, so the view is replaced
// only when kind, slug or type differ; otherwise a half-written message would be lost with each
// list update.
void ChatReportPage::refreshDetail() {
    if (!detailHolder_) {
        return;
    }
    const bool desktop = isDesktop();
    detailHolder_->setVisible(desktop && (hasCompany() || externalOnly()));
    if (!desktop) {
        // Below desktop size the pane is hidden and its view deleted. Clearing the signature makes
        // a later widening build it again.
        if (detail_) {
            delete detail_;
            detailSignature_.clear();
        }
        return;
    }
    // Without a company the stored tab index means nothing, and the client list decides.
    const int tab = hasCompany() ? container_.read(chatReportTabIndexProvider).state()
                                 : int(ChatReportTab::client);
    enum class Kind { empty, chat, invitation, report, coreMemory };
    Kind kind = Kind::empty;
    std::optional<Conversation> conversation;
    ConversationListType type = ConversationListType::chat;
    std::optional<QString> slug;
    // The core-memory selection wins over a selected report conversation.
    if (tab == int(ChatReportTab::report) &&
        container_.read(chatReportCoreMemorySelectedProvider).state()) {
        kind = Kind::coreMemory;
    } else if (tab == int(ChatReportTab::collections)) {
        // The chat must be part of the loaded collection; until its detail has arrived, the pane
        // stays empty.
        conversation = collectionChatOfDetail();
        if (conversation) {
            kind = conversation->participantStatus == ParticipantStatus::pending ? Kind::invitation
                                                                                 : Kind::chat;
        }
    } else {
        type = tab == int(ChatReportTab::client)   ? ConversationListType::client
               : tab == int(ChatReportTab::report) ? ConversationListType::report
                                                   : ConversationListType::chat;
        slug = container_
                   .read(type == ConversationListType::client   ? selectedClientProvider
                         : type == ConversationListType::report ? chatReportSelectedReportProvider
                                                                : selectedChatProvider)
                   .state();
        if (slug) {
            std::optional<Conversation> row;
            // Looks for the selected slug among the loaded rows. The row may be missing, for
            // instance while the list is still loading, and then stays empty.
            if (const std::optional<ConversationListKey> key = keyOf(type)) {
                for (const Conversation& c :
                     container_.read(conversationListProvider(*key)).state().conversations) {
                    if (c.slug == *slug) {
                        row = c;
                        break;
                    }
                }
            }
            // selectedConversationProvider holds one value for the whole page, while each list
            // type has its own slug. The slug and the row are passed along with it for that
            // reason.
            conversation = resolveSelectedConversation(
                container_.read(selectedConversationProvider).state(), row, slug);
        }
        if (conversation) {
            // A pending invitation comes first, so a report conversation not yet accepted shows
            // the invitation and not the report.
            kind = conversation->participantStatus == ParticipantStatus::pending ? Kind::invitation
                   : type == ConversationListType::report                        ? Kind::report
                                                                                 : Kind::chat;
        }
    }
    // Reads as kind, slug and type. Accepting an invitation to "abc" turns "2|abc|..." into
    // "1|abc|...", which replaces the view; a new name or unread count changes nothing here.
    const QString signature = QStringLiteral("%1|%2|%3")
                                  .arg(int(kind))
                                  .arg(conversation ? conversation->slug : QString())
                                  .arg(int(type));
    if (signature == detailSignature_ && detail_) {
        return;
    }
    // The new signature is stored before the switch, because two of the cases switch the page in
    // place and return early.
    const QString previous = std::exchange(detailSignature_, signature);
    QWidget* next = nullptr;
    switch (kind) {
    case Kind::empty:
        next = new ConversationDetailEmptyView(detailHolder_);
        break;
    case Kind::coreMemory:
        next = new CoreMemoryDetailPage(container_, detailHolder_);
        break;
    case Kind::invitation:
        // A collection's invitation needs its own callback, which reloads the collection once it
        // has been answered.
        if (tab == int(ChatReportTab::collections)) {
            next = collectionInvitationView(*conversation);
            break;
        }
        next = new InvitationAcceptView(container_, *conversation,
                                        keyOf(type).value_or(ConversationListKey{QString(), type}),
                                        {}, detailHolder_);
        break;
    case Kind::report:
        if (auto* shown = qobject_cast<ReportDetailPage*>(detail_.data());
            shown && previous.startsWith(QStringLiteral("%1|").arg(int(Kind::report)))) {
            // Another report conversation in the same page: it switches in place.
            shown->setArgs(conversation->slug, conversation->isChatRoleParticipant, conversation);
            return;
        }
        next =
            new ReportDetailPage(container_, conversation->slug,
                                 conversation->isChatRoleParticipant, conversation, detailHolder_);
        break;
    case Kind::chat: {
        ChatDetailPage::Args args{.slug = conversation->slug,
                                  .isExternal = conversation->isExternalEnabled,
                                  .conversation = conversation,
                                  .collectionId = conversation->collectionId};
        // The open collection takes precedence over the collection noted in the conversation.
        if (tab == int(ChatReportTab::collections)) {
            if (const std::optional<Collection>& open =
                    container_.read(selectedCollectionProvider).state()) {
                args.collectionId = open->id;
            }
        }
        const ChatDetailPaneFactory factory = container_.read(chatDetailPaneFactoryProvider);
        // The factory returns a plain widget, so there is no type to cast to; the prefix "1|" of
        // the former signature tells that the pane already holds a chat.
        if (detail_ && previous.startsWith(QStringLiteral("%1|").arg(int(Kind::chat)))) {
            // Another chat in the same page: it switches in place.
            factory.switchTo(detail_, std::move(args));
            return;
        }
        next = factory.create(container_, std::move(args), detailHolder_);
        break;
    }
    }
    if (detail_) {
        // Hidden at once but deleted from the event loop, because this call can come from a
        // handler of the old view itself, such as an accepted invitation.
        detail_->hide();
        detail_->deleteLater();
    }
    detail_ = next;
    detailHolder_->layout()->addWidget(next);
    next->show();
}

// Runs on each resize, show and full refresh, so it must be cheap and give the same result when
// repeated. The costly refreshes are done only when the page crosses between narrow and desktop
// width.
void ChatReportPage::followWidth() {
    const bool desktop = isDesktop();
    // Equal minimum and maximum fix the column's width on a desktop; below that the limits are
    // lifted so that it can fill the page.
    column_->setMaximumWidth(desktop ? kListWidth : QWIDGETSIZE_MAX);
    column_->setMinimumWidth(desktop ? kListWidth : 0);
    tabBar_->setLargeIcons(!desktop);
    if (desktop != wasDesktop_) {
        // Stored first, so a resize caused by the refreshes below is not taken for a second
        // crossing.
        wasDesktop_ = desktop;
        refreshHeader();
        refreshPanels();
        if (desktop && route_) {
            // Widened while a conversation was pushed: the detail takes it over.
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->removeRoute(route_);
            }
            // Forgotten even without a navigator, so the same route is not removed again at the
            // next crossing.
            route_.clear();
        }
    }
    // The button is in no layout, so it has to be moved whenever the column changes size. In a
    // column of 400 × 700 it stands at 400 - 56 - 16 = 328 and 700 - 56 - 16 = 628.
    fab_->move(column_->width() - fab_->width() - 16, column_->height() - fab_->height() - 16);
    fab_->raise();
    refreshDetail();
}

// An index out of range is ignored and not clamped as in the constructor. A new index reaches
// onTabChanged() through the tab bar's signal; the current one sends no signal, so callers that
// need a load must ask for it themselves.
void ChatReportPage::setTab(int index) {
    if (index < 0 || index >= ChatReportTabBar::kTabCount) {
        return;
    }
    tabBar_->setCurrentIndex(index);
}

// The tab bar already has the new index here, so activeListType() and the load that uses it speak
// of the tab just opened.
void ChatReportPage::onTabChanged(int index) {
    tabs_->setCurrentIndex(hasCompany() ? index : int(ChatReportTab::client));
    ensureLoadedForActiveTab();
    // Writing the index makes the listener refresh the header, the collection chrome and the
    // detail.
    container_.read(chatReportTabIndexProvider).set(index);
    refreshActiveTabIfLoaded();
    // Leaving the tab closes the open collection, so a return to it does not start inside one.
    if (index != int(ChatReportTab::collections)) {
        container_.read(selectedCollectionProvider).set(std::nullopt);
    }
    const QString query = container_.read(chatReportSearchQueryProvider).state();
    // The query is shared by the tabs but each list has its own search, so text typed in one tab
    // has to be run again for the one now open.
    if (!query.trimmed().isEmpty()) {
        if (const std::optional<ConversationListKey> key = activeSearchKey()) {
            container_.read(conversationSearchProvider(*key)).search(query);
        }
    }
    // With nothing selected, entering the tab allows one more automatic choice. This has to come
    // before refreshPanels(), which leads to maybeAutoSelectReport().
    if (index == int(ChatReportTab::report) &&
        !container_.read(chatReportSelectedReportProvider).state() &&
        !container_.read(chatReportCoreMemorySelectedProvider).state()) {
        container_.read(chatReportAutoSelectDoneProvider).set(false);
    }
    refreshPanels();
}

void ChatReportPage::consumeJumpRequest() {
    const std::optional<int> tab = container_.read(chatReportJumpToTabProvider).state();
    if (!tab) {
        return;
    }
    // Consumed: the same request again is a new change.
    container_.read(chatReportJumpToTabProvider).set(std::nullopt);
    setTab(*tab);
    // Needed for a request that names the tab already open, as the tab bar then reports no change.
    ensureLoadedForActiveTab();
}

void ChatReportPage::consumePendingCollection() {
    // Taken as a copy, because the reset below empties the provider it comes from.
    const std::optional<Collection> collection =
        container_.read(chatReportPendingCollectionProvider).state();
    if (!collection) {
        return;
    }
    container_.read(chatReportPendingCollectionProvider).set(std::nullopt);
    container_.read(lastOpenedCollectionIdProvider).set(collection->id);
    // Written last: its listener follows the collection and refreshes the chrome and the detail.
    container_.read(selectedCollectionProvider).set(*collection);
}

void ChatReportPage::consumeCreateMemoryTrigger(bool afterFrame) {
    // Reset first, so a later request is a change again even while the sheet is open.
    container_.read(chatReportTriggerCreateMemoryProvider).set(false);
    const auto open = [this] {
        QCoro::Task<void> shown =
            CreateCoreMemorySideSheet::open(this, container_, CreateCoreMemorySideSheet::Params{});
        Q_UNUSED(shown);
    };
    if (!afterFrame) {
        open();
        return;
    }
    // The page is the context object, so the sheet is not opened for a page destroyed in the
    // meantime.
    QTimer::singleShot(0, this, open);
}

// Selects the first suitable report conversation once, so that the desktop pane is not empty.
// refreshPanel() calls it often; autoSelectScheduled_ keeps several calls in a row down to one
// timer. The choice is put off because writing the selection at once would start new refreshes in
// the middle of the one that is running.
void ChatReportPage::maybeAutoSelectReport(const QList<Conversation>& rows) {
    // Only while the report tab shows: a list loaded in the background chooses nothing.
    if (autoSelectScheduled_ || !firstFrameDone_ || !isDesktop() ||
        tabBar_->currentIndex() != int(ChatReportTab::report) ||
        container_.read(chatReportAutoSelectDoneProvider).state() || rows.isEmpty()) {
        return;
    }
    autoSelectScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        autoSelectScheduled_ = false;
        // Asked again, since a choice may have been made or the page narrowed between the
        // scheduling and this call.
        if (container_.read(chatReportAutoSelectDoneProvider).state() || !isDesktop()) {
            return;
        }
        // The model's rows are read now and not taken from the earlier argument, so the choice
        // follows the order on screen.
        const QList<Conversation>& ordered =
            panels_[std::size_t(ChatReportTab::report)]->model()->rows();
        if (ordered.isEmpty()) {
            return;
        }
        // A copy, since the writes below can lead to a refresh that replaces the model's rows.
        std::optional<Conversation> first;
        for (const Conversation& row : ordered) {
            if (row.isChatRoleParticipant) {
                first = row;
                break;
            }
        }
        // Marked as done even if no row qualifies or something is already selected. It is not
        // tried again until a change of company or an entry into the tab without a selection
        // resets the mark.
        container_.read(chatReportAutoSelectDoneProvider).set(true);
        if (first && !container_.read(chatReportSelectedReportProvider).state() &&
            !container_.read(chatReportCoreMemorySelectedProvider).state()) {
            selectReportConversation(container_, *first);
        }
    });
}

void ChatReportPage::onNearEnd(ConversationListType type) {
    // Search results are not paged from here; reaching their end must not load more of the list
    // behind them.
    if (!container_.read(chatReportSearchQueryProvider).state().trimmed().isEmpty()) {
        return;
    }
    if (const std::optional<ConversationListKey> key = keyOf(type)) {
        startChatReportTask(
            container_.read(conversationListProvider(*key)).loadMoreConversations());
    }
}

void ChatReportPage::onSearchChanged(const QString& text) {
    // Stored before the search starts: the change leads to refreshPanels(), which subscribes to
    // the search so that its results are seen.
    container_.read(chatReportSearchQueryProvider).set(text);
    if (const std::optional<ConversationListKey> key = activeSearchKey()) {
        container_.read(conversationSearchProvider(*key)).search(text);
    }
}

void ChatReportPage::clearSearch() {
    // The field is emptied only if it holds text. The query is reset in either case, so the result
    // does not depend on setText() reporting a change.
    if (!search_->text().isEmpty()) {
        search_->setText(QString());
    }
    container_.read(chatReportSearchQueryProvider).set(QString());
    if (const std::optional<ConversationListKey> key = activeSearchKey()) {
        container_.read(conversationSearchProvider(*key)).search(QString());
    }
}

// Repeats the stored query unchanged, for the tab in view.
void ChatReportPage::retryActiveSearch() {
    if (const std::optional<ConversationListKey> key = activeSearchKey()) {
        container_.read(conversationSearchProvider(*key))
            .search(container_.read(chatReportSearchQueryProvider).state());
    }
}

// Does nothing on the collections tab or without a usable company, since there is no key then.
void ChatReportPage::ensureLoadedForActiveTab() {
    if (const std::optional<ConversationListKey> key = activeSearchKey()) {
        startChatReportTask(container_.read(conversationListProvider(*key)).ensureLoaded());
    }
}

// Asks whether the tab in view is still up to date, after a tick, a tab change and the first
// frame. It does not load anything itself: a list without data is the business of
// ensureLoadedForActiveTab().
void ChatReportPage::refreshActiveTabIfLoaded() {
    if (hasCompany() && tabBar_->currentIndex() == int(ChatReportTab::collections)) {
        // Only a shown list that has settled asks; none is created for the check.
        if (container_.exists(collectionListNotifierProvider)) {
            const AsyncValue<CollectionRows>& list =
                container_.read(collectionListNotifierProvider).state();
            if (list.hasValue() && !list.isLoading()) {
                startChatReportTask(container_.read(collectionSocketCheckProvider)->requestCheck());
            }
        }
        return;
    }
    const std::optional<ConversationListKey> key = activeSearchKey();
    if (!key) {
        return;
    }
    const ConversationListState& state = container_.read(conversationListProvider(*key)).state();
    // A list that was never fetched or is loading now is about to bring current data, so checking
    // it would be wasted.
    if (!state.hasFetched || state.isLoading) {
        return;
    }
    // The provider may hold no coordinator, and then the check is left out.
    if (const std::shared_ptr<ConversationSocketCheckCoordinator> checks =
            container_.read(conversationSocketCheckProvider)) {
        startChatReportTask(checks->requestCheck(*key));
    }
}

// Below desktop size each call opens the search page; on a desktop it switches the search row on
// or off.
void ChatReportPage::toggleSearch() {
    if (!isDesktop()) {
        pushPage(new ChatSearchPage(container_), QStringLiteral("chat-search"));
        return;
    }
    const bool shown = container_.read(chatReportSearchVisibleProvider).state();
    // Written before the focus is asked for, so that refreshHeader() can show the row first. shown
    // still holds the state before the switch, so true means that the search is being closed.
    container_.read(chatReportSearchVisibleProvider).set(!shown);
    if (shown) {
        clearSearch();
    } else {
        search_->setFocus();
    }
}

void ChatReportPage::createNewConversation() {
    // The sheet can outlive the page; its callback then gets a finished task instead of calling
    // into a destroyed object.
    QPointer<ChatReportPage> self(this);
    // Not a coroutine itself: its captures would live only as long as the sheet's copy.
    startChatReportTask(CreateConversationSideSheet::show(
        this, container_, [self](QString name, QStringList ids, bool external, bool includeOwner) {
            return self ? self->createConversation(std::move(name), std::move(ids), external,
                                                   includeOwner)
                        : chatReportNothing();
        }));
}

QCoro::Task<void> ChatReportPage::createConversation(QString name, QStringList,
                                                     bool isExternalEnabled,
                                                     bool includeCompanyOwner) {
    QPointer<ChatReportPage> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (!hasCompany()) {
        AppToast::show(texts.company_information_not_available(), {.isError = true});
        co_return;
    }
    // Copied before the wait, because companyId_ can change while the request runs; the lists
    // refreshed afterwards are those of the company the conversation was created for.
    const QString companyId = companyId_;
    // A conversation with outside companies is created through the chat list too.
    QCoro::Task<CreateConversationOutcome> creating =
        container_.read(conversationListProvider({companyId, ConversationListType::chat}))
            .createConversation(includeCompanyOwner, isExternalEnabled, std::move(name));
    const CreateConversationOutcome outcome = co_await creating;
    if (!self) {
        co_return;
    }
    // An error is toasted and the lists are left as they are; an outcome with neither error nor
    // slug ends without a message.
    if (outcome.error) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                              *outcome.error),
                       {.isError = true});
        co_return;
    }
    if (outcome.slug) {
        QCoro::Task<void> refreshing = refreshFetchedTabs(companyId);
        co_await refreshing;
    }
}

// Reloads the lists that a new conversation can appear in. The page is not used after the first
// wait, so no QPointer check is needed here.
QCoro::Task<void> ChatReportPage::refreshFetchedTabs(QString companyId) {
    std::vector<QCoro::Task<void>> reloads;
    for (const ConversationListType type :
         {ConversationListType::chat, ConversationListType::client, ConversationListType::report}) {
        // The client list is kept without a company, so its key carries an empty id.
        const ConversationListKey key{type == ConversationListType::client ? QString() : companyId,
                                      type};
        ConversationListNotifier& list = container_.read(conversationListProvider(key));
        // A list not fetched so far is skipped, as it will load when its tab is opened.
        if (list.state().hasFetched) {
            reloads.push_back(list.loadConversations(true));
        }
    }
    // All started at once; waited for together.
    for (QCoro::Task<void>& reload : reloads) {
        co_await reload;
    }
}

// Shared by the row in the report panel and the owner's floating button. On a desktop it only
// changes the selection, and refreshDetail() builds the page.
void ChatReportPage::onCoreMemoryTap() {
    if (isDesktop()) {
        selectCoreMemory(container_);
        return;
    }
    pushPage(new CoreMemoryDetailPage(container_), QStringLiteral("core-memory"));
}

QCoro::Task<void> ChatReportPage::openStaffReport() {
    if (!hasCompany()) {
        co_return;
    }
    QPointer<ChatReportPage> self(this);
    // Fixed before the wait, so the list that is read afterwards is the one that was loaded, even
    // if the company has changed.
    const ConversationListKey key{companyId_, ConversationListType::report};
    QCoro::Task<void> loading = container_.read(conversationListProvider(key)).ensureLoaded();
    co_await loading;
    if (!self) {
        co_return;
    }
    // Opens the first report the user takes part in and stops. If the list is empty, also because
    // loading it failed, the toast below appears.
    for (const Conversation& report :
         container_.read(conversationListProvider(key)).state().conversations) {
        if (report.isChatRoleParticipant) {
            pushDetailPage(report, std::nullopt, true);
            co_return;
        }
    }
    AppToast::show(
        AppLocalizations::orEnglish(this).conversationTexts().chat_report_no_report_found(),
        {.isError = true});
}

// Answers whether the page may move on to the tapped conversation. It asks only when a chat is
// selected, a message in it is being edited, the edit has unsaved changes and another conversation
// was tapped; in other cases the answer is yes at once. The conversation is taken by value because
// a reference might not survive the wait for the dialog.
QCoro::Task<bool> ChatReportPage::confirmLeaveChatEdit(Conversation tapped) {
    const std::optional<QString> selected = container_.read(selectedChatProvider).state();
    if (!selected || !container_.read(editingMessageProvider).state() ||
        !container_.read(editDirtyProvider).state() || tapped.slug == *selected) {
        co_return true;
    }
    QPointer<ChatReportPage> self(this);
    QCoro::Task<DismissEditChoice> asking = showDismissEditDialog(this);
    const DismissEditChoice choice = co_await asking;
    if (!self) {
        co_return false;
    }
    if (choice == DismissEditChoice::dismiss) {
        // The edit is cleared before moving on, so the next tap does not ask about it again.
        container_.read(editDirtyProvider).set(false);
        container_.read(editingMessageProvider).set(std::nullopt);
        co_return true;
    }
    if (choice == DismissEditChoice::save) {
        // Saving stays with the chat the edit belongs to.
        if (const std::optional<MessageEditSave> save =
                container_.read(messageEditSaveProvider).state()) {
            (*save)();
        }
    }
    // Saving and cancelling both stay where they are; after saving, the user has to tap the
    // conversation again.
    co_return false;
}

// The single way in for a tapped row of a list or a collection. Narrow pages get a pushed page; on
// a desktop only the selection changes, and refreshDetail() decides whether a chat, report or
// invitation is shown.
QCoro::Task<void> ChatReportPage::onConversationTap(Conversation conversation,
                                                    ConversationListType type,
                                                    std::optional<QString> collectionId) {
    // Every page of a conversation is addressed by its slug: a row without one opens nothing.
    if (conversation.slug.isEmpty()) {
        co_return;
    }
    QPointer<ChatReportPage> self(this);
    QCoro::Task<bool> confirming = confirmLeaveChatEdit(conversation);
    const bool proceed = co_await confirming;
    // Both are needed: the page may have been destroyed while the dialog was open, or the user
    // chose to stay.
    if (!self || !proceed) {
        co_return;
    }
    // Read after the wait, as the window may have been resized while the dialog was open.
    if (!isDesktop()) {
        pushDetailPage(conversation, collectionId, type == ConversationListType::report);
        co_return;
    }
    switch (type) {
    case ConversationListType::report:
        selectReportConversation(container_, conversation);
        break;
    case ConversationListType::client:
        selectClientConversation(container_, conversation.slug, conversation);
        break;
    case ConversationListType::chat:
        selectChatConversation(container_, conversation.slug, conversation);
        break;
    }
}

// Builds the page without a parent and passes it on to pushPage(), which takes care of its
// ownership.
void ChatReportPage::pushDetailPage(const Conversation& conversation,
                                    const std::optional<QString>& collectionId, bool report) {
    QWidget* page = nullptr;
    if (report) {
        page = new ReportDetailPage(container_, conversation.slug,
                                    conversation.isChatRoleParticipant, conversation);
    } else if (conversation.participantStatus == ParticipantStatus::pending) {
        page = new InvitationAcceptView(
            container_, conversation,
            InvitationAcceptView::chatListKeyFor(companyId_, conversation));
    } else {
        const ChatDetailPaneFactory factory = container_.read(chatDetailPaneFactoryProvider);
        page = factory.create(container_,
                              ChatDetailPage::Args{.slug = conversation.slug,
                                                   .isExternal = conversation.isExternalEnabled,
                                                   .conversation = conversation,
                                                   .collectionId = collectionId,
                                                   .pushedAsRoute = true},
                              nullptr);
    }
    pushPage(page, QStringLiteral("chat-detail"));
}

// Takes over the page: it goes to the new route, or is deleted here if there is no navigator, so
// callers must not touch it afterwards.
void ChatReportPage::pushPage(QWidget* page, const QString& name) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        delete page;
        return;
    }
    // Keeps only the latest push. followWidth() removes this route when the page becomes wide,
    // which applies to the search and core-memory pages as well.
    route_ = navigator->push(new PageRoute(page, name));
}

void ChatReportPage::archiveFromSwipe(const Conversation& conversation) {
    // The width is tested again, since it may have changed since the rows were given their swipe.
    if (isDesktop() || conversation.id.isEmpty()) {
        return;
    }
    startChatReportTask(ArchiveConfirmSideSheet::show(this, container_, conversation));
}

void ChatReportPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWidth();
}

void ChatReportPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hidden under a pushed page the page gets no resize: the window tells.
    if (window() != watchedWindow_) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        // Compared on each show, because a widget can be moved to another window; the filter goes
        // along with it and is not left on the old one.
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    followWidth();
}

bool ChatReportPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        followWidth();
    }
    // The event is only observed and goes on to the window as usual.
    return QWidget::eventFilter(watched, event);
}

void ChatReportPage::changeEvent(QEvent* event) {
    // The texts are set from code, so each one has to be fetched again in the new language.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ChatReportPage::followCollection(const std::optional<Collection>& collection) {
    // Closed before a new one is opened, so that changes of the collection just left no longer
    // refresh the detail. With no collection open, nothing is followed.
    collectionDetailSubscription_.close();
    if (collection) {
        // The detail view creates the detail; the page only follows it for the chat beside it.
        collectionDetailSubscription_ = container_.listen(
            collectionDetailNotifierProvider(collection->id), [this] { refreshDetail(); });
    }
    refreshCollectionChrome();
    refreshDetail();
}

void ChatReportPage::refreshCollectionChrome() {
    // An open collection takes the whole list panel: header, tab bar and divider go.
    const bool drilled =
        hasCompany() &&
        container_.read(chatReportTabIndexProvider).state() == int(ChatReportTab::collections) &&
        container_.read(selectedCollectionProvider).state().has_value();
    header_->setVisible(!drilled);
    tabBar_->setVisible(!drilled);
    tabDivider_->setVisible(!drilled);
}

// Finds the selected chat inside the open collection, or nothing while the collection is missing,
// loading for the first time or in error.
std::optional<Conversation> ChatReportPage::collectionChatOfDetail() {
    const std::optional<Collection>& open = container_.read(selectedCollectionProvider).state();
    const std::optional<QString>& slug = container_.read(selectedChatProvider).state();
    // exists() is asked first, because reading the provider would create the detail that its own
    // view is meant to create.
    if (!open || !slug || !container_.exists(collectionDetailNotifierProvider(open->id))) {
        return std::nullopt;
    }
    const AsyncValue<CollectionWithChats>& detail =
        container_.read(collectionDetailNotifierProvider(open->id)).state();
    if (!detail.hasValue() || detail.hasError()) {
        return std::nullopt;
    }
    for (const ConversationModel& conversation : detail.value().conversations) {
        if (conversation.slug == *slug) {
            return conversation;
        }
    }
    return std::nullopt;
}

QWidget* ChatReportPage::collectionInvitationView(const Conversation& conversation) {
    const ConversationListKey key = InvitationAcceptView::chatListKeyFor(companyId_, conversation);
    // Taken when the view is built: another collection may be open by the time the invitation is
    // answered.
    const QString collectionId = container_.read(selectedCollectionProvider).state()
                                     ? container_.read(selectedCollectionProvider).state()->id
                                     : QString();
    QPointer<ChatReportPage> self(this);
    return new InvitationAcceptView(
        container_, conversation, key,
        [self, collectionId] {
            if (self && !collectionId.isEmpty()) {
                // Throws away the loaded detail, so it is read again with the changed status; the
                // listener set in followCollection() then refreshes the pane.
                self->container_.invalidate(collectionDetailNotifierProvider(collectionId));
            }
        },
        detailHolder_);
}
