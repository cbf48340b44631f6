/*
 * Shows the announcements from provider state and keeps two widget trees, desktop and mobile,
 * behind one refresh path. onState() reads announcementListProvider, picks a mode, calls build()
 * when that mode differs from mode_, and then updates the cards, the pane, the footer and the
 * error toast. Handlers mostly write to the providers and leave the redraw to the listeners set up
 * in the constructor. Setting mode_ to none before onState() forces a rebuild, which is how
 * permission, language and size changes get through. The child pointers belong to the current
 * tree, so a part that the mode lacks is null and its update is skipped.
 */
#include "features/announcement/presentation/pages/announcement_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/empty_state_view.h"
#include "features/announcement/presentation/offered/announcement_tag_section.h"
#include "features/announcement/presentation/pages/announcement_tags_page.h"
#include "features/announcement/presentation/providers/announcement_list_providers.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/announcement/presentation/widgets/announcement_card.h"
#include "features/announcement/presentation/widgets/announcement_detail_panel.h"
#include "features/announcement/presentation/widgets/announcement_search_sheet.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_audience_section.h"
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One chip of the tab row: highlighted and underlined by a 2-px bar when chosen.
class AnnouncementTabChip : public QAbstractButton {
public:
    // The chosen state is fixed at construction and has no setter, so a change of tab means new
    // chips, which is why chooseTab() replaces the whole row.
    AnnouncementTabChip(const QString& text, bool chosen, std::function<void()> onTap,
                        QWidget* parent)
        : QAbstractButton(parent), chosen_(chosen) {
        setObjectName(QStringLiteral("announcementTab"));
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(38);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
    }
    bool isChosen() const { return chosen_; }

protected:
    // The bottom 2 px are kept out of the fill and the text area in both states, so the label does
    // not jump when a chip is chosen. At the fixed height of 38 the fill and the text use rows 0
    // to 35 and the bar uses rows 36 and 37.
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (chosen_) {
            QColor fill = theme.colorScheme.primary;
            fill.setAlphaF(0.1);
            painter.fillRect(rect().adjusted(0, 0, 0, -2), fill);
            painter.fillRect(QRect(0, height() - 2, width(), 2), theme.colorScheme.primary);
        }
        QFont font = painter.font();
        font.setWeight(chosen_ ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(chosen_ ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant());
        painter.drawText(rect().adjusted(0, 0, 0, -2), Qt::AlignCenter, text());
    }

private:
    bool chosen_ = false;
};

} // namespace

AnnouncementPage::AnnouncementPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), permissions_(container, this, [this] {
          // A changed permission changes the header, the button and the empty state.
          mode_ = Mode::none;
          // modeFor() never returns none, so the comparison in onState() is bound to fail and the
          // tree is built again even if the layout stays the same.
          onState();
      }) {
    setObjectName(QStringLiteral("announcementPage"));
    // Judged by the parent where there is one, since a page under construction has not been laid
    // out yet. resizeEvent() corrects the choice later.
    desktop_ = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    container_.listen(announcementListProvider, this, [this] { onState(); });
    // A new selection touches only the highlighted card and the pane. The mode, the footer and the
    // error depend on the list state alone, so a full onState() is not needed.
    container_.listen(selectedAnnouncementIdProvider, this, [this] {
        showCards();
        showPane();
    });
    // Builds the first tree. It has to come after column_ is created, because build() empties and
    // fills that layout without checking it.
    onState();
}

AnnouncementPage::~AnnouncementPage() = default;

// The empty desktop page has no tabs, so it is chosen only for the first page of the "all" tab,
// once loaded without failure. An empty "scheduled" tab stays in desktop mode, where the user can
// still switch back, and so does a first load, which shows the spinner there. On mobile the mode
// does not depend on the list at all.
AnnouncementPage::Mode AnnouncementPage::modeFor(const AnnouncementListState& state) const {
    if (!desktop_) {
        return Mode::mobile;
    }
    const bool home = state.tab == AnnouncementTab::all && state.currentPage == 1;
    return !state.isLoading && !state.pageLoadFailed && state.items.isEmpty() && home
               ? Mode::desktopEmpty
               : Mode::desktop;
}

// A selected id that is not in the loaded items, for instance after a change of page, falls back
// to the first item without changing the provider. The item is returned as a copy, so callers may
// keep it while the list state moves on.
std::optional<CoreMemory> AnnouncementPage::shownItem() const {
    const AnnouncementListState& state = container_.read(announcementListProvider).state();
    const std::optional<QString>& selected =
        container_.read(selectedAnnouncementIdProvider).state();
    if (selected) {
        for (const CoreMemory& item : state.items) {
            if (item.id == *selected) {
                return item;
            }
        }
    }
    if (!state.items.isEmpty()) {
        return state.items.first();
    }
    return std::nullopt;
}

// The rebuild must come first, as the calls after it work on the widgets it creates. Each of
// showCards(), showPane() and showFooter() returns early when its part of the tree is null, so
// they can be called in any mode.
void AnnouncementPage::onState() {
    const AnnouncementListState& state = container_.read(announcementListProvider).state();
    const Mode mode = modeFor(state);
    if (mode != mode_) {
        build(mode);
    }
    showCards();
    showPane();
    showFooter();
    reportError();
}

// Throws away the current tree and creates the one for the given mode, but fills in no items:
// onState() does that right after. The old widgets are hidden at once and deleted later, so one
// whose own handler led here stays alive until control is back in the event loop.
void AnnouncementPage::build(Mode mode) {
    mode_ = mode;
    // takeAt() hands over the layout item but not the widget inside it, so the two are disposed of
    // separately. Stretches come out as items without a widget.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The floating button is a direct child of the page and sits in no layout, so the loop above
    // does not reach it.
    if (fab_) {
        fab_->hide();
        fab_->deleteLater();
        fab_ = nullptr;
    }
    // These pointed into the tree that is now going away. Null is also what tells the show
    // functions and the public getters that the new mode lacks a part. The pane key is reset along
    // with the pane it describes.
    bar_ = nullptr;
    tabs_ = nullptr;
    tabChips_.clear();
    listStack_ = nullptr;
    loading_ = nullptr;
    empty_ = nullptr;
    listPage_ = nullptr;
    cardList_ = nullptr;
    footer_ = nullptr;
    pageBar_ = nullptr;
    paneHost_ = nullptr;
    pane_ = nullptr;
    shownPaneKey_.reset();
    create_ = nullptr;
    tagsButton_ = nullptr;

    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    const bool mayCreate = permissions_.hasPermission(QStringLiteral("create_announcement"));
    const AnnouncementListState& state = container_.read(announcementListProvider).state();
    // The subtitle is shown only to users who may create, and not on other tabs or after a failed
    // load. This value serves the first display; showCards() works it out again in the list modes,
    // because the tab can change without a rebuild.
    const bool invite = state.tab == AnnouncementTab::all && !state.pageLoadFailed && mayCreate;
    const auto newEmpty = [&](QWidget* parent) {
        auto* view = new EmptyStateView(
            QStringLiteral("assets/svgs/announcement_icon.svg"), texts.an_empty_title(),
            invite ? texts.an_empty_subtitle() : QString(), EmptyStateStyle(), parent);
        view->setObjectName(QStringLiteral("announcementEmptyState"));
        return view;
    };

    // Leaves listStack_, footer_ and paneHost_ null, so the later updates of cards, footer and
    // pane do nothing until another mode is built.
    if (mode == Mode::desktopEmpty) {
        column_->addWidget(buildHeader(true));
        column_->addStretch(1);
        empty_ = newEmpty(this);
        column_->addWidget(empty_, 0, Qt::AlignHCenter);
        column_->addStretch(1);
        return;
    }

    QWidget* listColumn = new QWidget(this);
    auto* list = new QVBoxLayout(listColumn);
    list->setContentsMargins(mode == Mode::desktop ? 12 : 0, 0, mode == Mode::desktop ? 12 : 0, 0);
    list->setSpacing(8);
    if (mode == Mode::desktop) {
        list->addWidget(buildHeader(false));
    } else {
        bar_ = new CommonAppBar(texts.an_title(), this);
        bar_->setObjectName(QStringLiteral("announcementBar"));
        bar_->setContainer(&container_);
        bar_->setIsMainTab(true);
        QList<QWidget*> actions;
        auto* search = new InkIconButton(QStringLiteral("assets/svgs/search.svg"),
                                         AppLocalizations::orEnglish(this).search(), bar_);
        search->setObjectName(QStringLiteral("announcementSearch"));
        search->setIconSize(22);
        search->setThemeTinted(true);
        search->setOnTap([this] {
            // The coroutine starts running at the call and goes on after this local task object is
            // destroyed, so the handler returns without waiting. The other handlers here use the
            // same pattern.
            QCoro::Task<void> searching = openSearch();
            Q_UNUSED(searching);
        });
        actions.append(search);
        if (mayCreate) {
            auto* tags = new InkIconButton(QStringLiteral("assets/svgs/tag_create_icon.svg"),
                                           texts.an_tags(), bar_);
            tags->setObjectName(QStringLiteral("announcementTags"));
            tags->setIconSize(22);
            tags->setThemeTinted(true);
            tags->setOnTap([this] { openTagsPage(); });
            tagsButton_ = tags;
            actions.append(tags);
        }
        bar_->setActions(actions);
        column_->addWidget(bar_);
    }
    tabs_ = buildTabs();
    list->addWidget(tabs_);

    // Holds three pages: the spinner, the empty state and the cards. showCards() decides which one
    // is on top.
    listStack_ = new QStackedWidget(listColumn);
    loading_ = AppLoadingIndicator::centered(35, listStack_);
    listStack_->addWidget(loading_);
    // The empty state is centred in its page of the stack.
    auto* emptyPage = new QWidget(listStack_);
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    emptyColumn->addStretch(1);
    // The stack page is the wrapper, not this view, so showCards() has to pass
    // empty_->parentWidget() when it switches to it.
    empty_ = newEmpty(emptyPage);
    emptyColumn->addWidget(empty_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    listStack_->addWidget(emptyPage);
    // The cards and, under the feed, the retry of a failed page.
    listPage_ = new QWidget(listStack_);
    auto* listBox = new QVBoxLayout(listPage_);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->setSpacing(0);
    const bool desktop = mode == Mode::desktop;
    cardList_ = new AnnouncementCardList(!desktop, desktop ? 3 : 2, desktop ? 2 : 4, listPage_);
    cardList_->setInsets(desktop ? 0 : 12, 4, desktop ? 0 : 12, 4);
    cardList_->setOnOpen([this](const CoreMemory& item) { openCard(item); });
    // Loads the next page of the mobile feed. On desktop, showCards() passes false for both paging
    // flags and the page bar calls fetchPage() instead.
    cardList_->setOnNearEnd([this] {
        QCoro::Task<void> loading = container_.read(announcementListProvider).loadMore();
        Q_UNUSED(loading);
    });
    listBox->addWidget(cardList_, 1);
    // Starts hidden, which makes the layout give it no room. showFooter() puts the retry button in
    // and takes it out.
    footer_ = new QWidget(listPage_);
    footer_->setLayout(new QVBoxLayout);
    footer_->layout()->setContentsMargins(12, 8, 12, 8);
    footer_->hide();
    listBox->addWidget(footer_);
    listStack_->addWidget(listPage_);
    list->addWidget(listStack_, 1);

    if (mode == Mode::desktop) {
        pageBar_ = new CommonPaginationBar(listColumn);
        pageBar_->setObjectName(QStringLiteral("announcementPageBar"));
        pageBar_->setOnPageChanged([this](int page) {
            QCoro::Task<void> loading = container_.read(announcementListProvider).fetchPage(page);
            Q_UNUSED(loading);
        });
        list->addWidget(pageBar_);
        auto* row = new QWidget(this);
        auto* panes = new QHBoxLayout(row);
        // The left margin is 0 because the list column brings its own 12 px on both sides. That
        // leaves 340 - 24 = 316 px for the cards, and the gap between cards and pane comes to 12 +
        // 12 = 24 px.
        panes->setContentsMargins(0, 12, 16, 16);
        panes->setSpacing(12);
        listColumn->setFixedWidth(kColumnWidth);
        panes->addWidget(listColumn);
        auto* paneHolder = new QWidget(row);
        // Only the empty host is made here. showPane() creates the panel, since it depends on the
        // item to be shown.
        paneHost_ = new QVBoxLayout(paneHolder);
        paneHost_->setContentsMargins(0, 0, 0, 0);
        panes->addWidget(paneHolder, 1);
        column_->addWidget(row, 1);
    } else {
        column_->addWidget(listColumn, 1);
        if (mayCreate) {
            // Floats over the feed as a direct child of the page, so it needs an explicit show(),
            // which a child added to an already visible parent does not get by itself, and a
            // position from placeFab().
            fab_ = new CommonFloatingActionButton(
                [this] {
                    QCoro::Task<void> opening = openEditor(std::nullopt);
                    Q_UNUSED(opening);
                },
                new CommonSvg(QStringLiteral("assets/svgs/announcement_icon.svg"), 22, 22,
                              Qt::white),
                this);
            fab_->setObjectName(QStringLiteral("announcementCreateFab"));
            fab_->setTooltip(texts.an_title());
            fab_->setAccessibleName(texts.an_title());
            create_ = fab_;
            fab_->show();
            placeFab();
        }
    }
}

// Sets create_ and tagsButton_ as a side effect, so it has to run after build() has cleared them;
// without the permission both stay null. On the empty page the header sits directly in the page
// column and brings its own 16 px side margins, and the tags button is left out.
QWidget* AnnouncementPage::buildHeader(bool emptyPage) {
    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("announcementHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(emptyPage ? 16 : 0, 12, emptyPage ? 16 : 0, 4);
    row->setSpacing(6);
    auto* title = new QLabel(texts.an_title(), header);
    QFont font = title->font();
    font.setPointSizeF(13.5);
    font.setBold(true);
    title->setFont(font);
    row->addWidget(title, 1);
    const auto action = [&](const QString& icon, const QString& tip, const QString& name,
                            std::function<void()> onTap) {
        auto* button = new InkIconButton(icon, tip, header);
        button->setObjectName(name);
        button->setIconSize(20);
        button->setThemeTinted(true);
        button->setOnTap(std::move(onTap));
        row->addWidget(button);
        return button;
    };
    action(QStringLiteral("assets/svgs/search.svg"), AppLocalizations::orEnglish(this).search(),
           QStringLiteral("announcementSearch"), [this] {
               QCoro::Task<void> searching = openSearch();
               Q_UNUSED(searching);
           });
    if (permissions_.hasPermission(QStringLiteral("create_announcement"))) {
        create_ = action(QStringLiteral("assets/svgs/announcement_icon.svg"), texts.an_title(),
                         QStringLiteral("announcementCreate"), [this] {
                             QCoro::Task<void> opening = openEditor(std::nullopt);
                             Q_UNUSED(opening);
                         });
        if (!emptyPage) {
            tagsButton_ = action(QStringLiteral("assets/svgs/tag_create_icon.svg"), texts.an_tags(),
                                 QStringLiteral("announcementTags"), [this] { openTagsPage(); });
        }
    }
    return header;
}

// Reads the current tab from the provider to mark the chosen chip, so after a switch it must be
// called once the provider holds the new tab. The row is returned without a place in any layout;
// the caller inserts it.
QWidget* AnnouncementPage::buildTabs() {
    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    const AnnouncementTab current = container_.read(announcementListProvider).state().tab;
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("announcementTabs"));
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(0);
    const std::pair<AnnouncementTab, QString> tabs[] = {
        {AnnouncementTab::all, texts.an_all()},
        {AnnouncementTab::scheduled, texts.an_scheduled()},
        {AnnouncementTab::released, texts.an_released()},
    };
    for (const auto& [tab, label] : tabs) {
        // The handler copies the tab through an init capture, as C++17 does not let a lambda
        // capture a structured binding by name, and the value has to outlive the loop.
        auto* chip = new AnnouncementTabChip(
            label, tab == current, [this, tab = tab] { chooseTab(tab); }, row);
        chips->addWidget(chip, 1);
        tabChips_.append(chip);
    }
    return row;
}

// A tap on the current tab returns early, so it neither drops the selection nor loads the list
// again.
void AnnouncementPage::chooseTab(AnnouncementTab tab) {
    AnnouncementListNotifier& list = container_.read(announcementListProvider);
    if (list.state().tab == tab) {
        return;
    }
    // Cleared before the switch so that the pane follows the new tab's first item instead of an id
    // picked in the old one.
    container_.read(selectedAnnouncementIdProvider).set(std::nullopt);
    QCoro::Task<void> switching = list.setTab(tab);
    Q_UNUSED(switching);
    // The chips show the new tab at once.
    if (tabs_ && listStack_) {
        // Only the row is replaced, so the stack and its cards stay in place. Both pointers are
        // tested first because the state change may already have led to a rebuild without tabs.
        QWidget* fresh = buildTabs();
        // buildTabs() makes the page the parent, but adding the row to a layout moves it to the
        // list column. The layout to change is therefore that of the row's present parent.
        if (auto* layout = qobject_cast<QVBoxLayout*>(tabs_->parentWidget()->layout())) {
            layout->replaceWidget(tabs_, fresh);
        }
        tabs_->hide();
        tabs_->deleteLater();
        tabs_ = fresh;
    }
}

void AnnouncementPage::showCards() {
    if (!listStack_) {
        return;
    }
    const AnnouncementListState& state = container_.read(announcementListProvider).state();
    const bool desktop = mode_ == Mode::desktop;
    // The mobile feed opens cards in a sheet and has no lasting selection, so nothing is
    // highlighted there.
    const std::optional<CoreMemory> shown = desktop ? shownItem() : std::nullopt;
    cardList_->setSelection(shown ? std::optional<QString>(shown->id) : std::nullopt, desktop);
    cardList_->setItems(state.items, !desktop && state.isLoadingMore,
                        !desktop && state.currentPage < state.totalPages);
    // The spinner appears only while there is nothing to show. A reload with items already present
    // keeps the old cards visible. The items were handed over above even when empty, so no old
    // cards are left behind.
    if (state.items.isEmpty()) {
        if (state.isLoading) {
            listStack_->setCurrentWidget(loading_);
        } else {
            const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
            const bool invite = state.tab == AnnouncementTab::all && !state.pageLoadFailed &&
                                permissions_.hasPermission(QStringLiteral("create_announcement"));
            empty_->setTexts(texts.an_empty_title(),
                             invite ? texts.an_empty_subtitle() : QString());
            listStack_->setCurrentWidget(empty_->parentWidget());
        }
        return;
    }
    listStack_->setCurrentWidget(listPage_);
    if (desktop && pageBar_) {
        // After setPagination, which shows the bar for any item at all.
        pageBar_->setPagination(state.currentPage, state.totalPages, state.total,
                                AnnouncementListNotifier::kPerPage);
        // One page in total at page 1 hides the bar. Being on page 2 when the total has shrunk to
        // 1 keeps it visible, so there is still a way back.
        pageBar_->setVisible(state.totalPages > 1 || state.currentPage > 1);
    }
}

// On desktop this only sets the selected id, and the listener redraws the highlight and the pane.
// On mobile a detail sheet opens, and its edit handler holds its own copy of the item, since the
// list may be reloaded while the sheet is open.
void AnnouncementPage::openCard(const CoreMemory& item) {
    if (mode_ == Mode::desktop) {
        container_.read(selectedAnnouncementIdProvider).set(item.id);
        return;
    }
    QCoro::Task<void> opening = AnnouncementDetailSheet::open(this, container_, item, [this, item] {
        QCoro::Task<void> editing = openEditor(item);
        Q_UNUSED(editing);
    });
    Q_UNUSED(opening);
}

// Makes a new detail panel only when the key changes, so unrelated state changes such as a loading
// flag leave the present one alone. The key joins the id and the update time: item "a1" gives
// "a1@" plus the time, and an edit counts once it brings a new time. With no item the key is an
// empty string, which keeps the blank panel from being recreated too.
void AnnouncementPage::showPane() {
    if (!paneHost_) {
        return;
    }
    const std::optional<CoreMemory> item = shownItem();
    // Keyed by the whole item, so an edited announcement is drawn again.
    const QString key =
        item ? item->id + QLatin1Char('@') + item->updatedAt.toString(Qt::ISODateWithMs)
             : QString();
    if (pane_ && shownPaneKey_ == key) {
        return;
    }
    // No removal from paneHost_ is needed, because Qt drops a widget from its layout when the
    // widget is deleted.
    if (pane_) {
        pane_->hide();
        pane_->deleteLater();
    }
    shownPaneKey_ = key;
    // The handlers keep a copy of the item this panel was made for. Without an item the edit
    // handler passes an empty optional, which opens the editor for a new announcement, while the
    // preview handler does nothing.
    pane_ = new AnnouncementDetailPanel(
        container_, item,
        [this, item] {
            QCoro::Task<void> editing = openEditor(item);
            Q_UNUSED(editing);
        },
        [this, item] {
            if (item) {
                QCoro::Task<void> previewing =
                    AnnouncementDetailPanel::openDialog(this, container_, *item);
                Q_UNUSED(previewing);
            }
        },
        {}, paneHost_->parentWidget());
    paneHost_->addWidget(pane_);
}

// Emptied and filled afresh on each call. The retry button shows only on mobile, after a failed
// further page and while no new attempt is running.
void AnnouncementPage::showFooter() {
    if (!footer_) {
        return;
    }
    QLayout* layout = footer_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Pressing retry can change the state and lead back here, so the button is hidden now
            // and deleted only after its own handler has returned.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const AnnouncementListState& state = container_.read(announcementListProvider).state();
    if (mode_ != Mode::mobile) {
        footer_->hide();
        return;
    }
    // The spinner of a loading page is the list's own last row.
    if (state.loadMoreError && !state.isLoadingMore) {
        auto* retry = new CommonButton(AppLocalizations::orEnglish(this).retry(), footer_);
        retry->setObjectName(QStringLiteral("announcementRetry"));
        retry->setOnPressed([this] {
            QCoro::Task<void> retrying = container_.read(announcementListProvider).retryLoadMore();
            Q_UNUSED(retrying);
        });
        layout->addWidget(retry);
        footer_->show();
    } else {
        footer_->hide();
    }
}

// onState() may run many times while one error stands, so lastError_ lets each message through
// once. The cycle is: error "x" arrives, is remembered and toasted; clearError() empties the
// state; the next call finds no error and resets lastError_; a second "x" is then toasted again.
void AnnouncementPage::reportError() {
    const AnnouncementListState& state = container_.read(announcementListProvider).state();
    if (!state.error) {
        lastError_.reset();
        return;
    }
    if (lastError_ == state.error) {
        return;
    }
    lastError_ = state.error;
    const QString message = *state.error;
    // Cleared after the toast, so the same failure again toasts again.
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), message),
        AppToast::Options{.isError = true});
    // Delayed by one turn of the event loop, because clearing at once would change the provider
    // from inside its own notification. With the page as context, the call is dropped if the page
    // is destroyed first.
    QTimer::singleShot(0, this, [this] { container_.read(announcementListProvider).clearError(); });
}

// Puts the tags into the providers, shows the editing sheet, waits for it to close and loads the
// list again. An empty optional means a new announcement, whose tags come from the saved draft.
// How the sheet was closed is not looked at, so the reload also follows a cancel.
QCoro::Task<void> AnnouncementPage::openEditor(std::optional<CoreMemory> existing) {
    // The page can be destroyed while the sheet is open. After the wait, members are reached only
    // through this pointer and only once it has been checked.
    const QPointer<AnnouncementPage> self(this);
    QMap<QString, QString> names;
    if (existing) {
        for (const CoreMemoryTag& tag : existing->tags) {
            names.insert(tag.id, tag.name);
        }
    } else {
        const QString companyId = container_.read(coreMemoryDraftCompanyIdProvider);
        // The service may be missing. The names then stay empty and the editor starts without
        // tags.
        if (const auto service = container_.read(coreMemoryDraftServiceProvider)) {
            names = service->loadTagNames(companyId, CoreMemoryType::announcement);
        }
    }
    QStringList ids;
    if (existing) {
        for (const CoreMemoryTag& tag : existing->tags) {
            ids.append(tag.id);
        }
    } else {
        // QMap returns its keys sorted, so draft tags come in id order, while the tags of an
        // existing announcement keep their own order.
        ids = names.keys();
    }
    // Both are written even when empty, which clears what an earlier edit left in these shared
    // providers.
    container_.read(selectedAnnouncementTagIdsProvider).set(ids);
    container_.read(editingAnnouncementTagNamesProvider).set(names);
    CreateCoreMemorySideSheet::Params params;
    // The announcement is moved away here, so the ids and names must have been taken from it
    // before this point.
    params.existing = std::move(existing);
    params.type = CoreMemoryType::announcement;
    params.tagSection = new AnnouncementTagSection(container_);
    params.audienceSection = new AnnouncementAudienceSection(container_);
    ProviderContainer& container = container_;
    QCoro::Task<void> shown = CreateCoreMemorySideSheet::open(this, container, std::move(params));
    co_await shown;
    if (!self || !self->isVisible()) {
        co_return;
    }
    // The size is looked up again rather than taken from before the wait, as the window may have
    // been resized while the sheet was open.
    AnnouncementListNotifier& list = self->container_.read(announcementListProvider);
    QCoro::Task<void> loading =
        ScreenSizeUtil::isDesktopSize(self) ? list.refresh() : list.reload();
    co_await loading;
}

// Shows the search sheet and routes a tapped result as openCard() does: a selection on desktop, a
// detail sheet on mobile. The layout is noted when the sheet opens and kept for its whole life.
// The callbacks hold a guarded pointer instead of this, since they may be called after the page
// has gone.
QCoro::Task<void> AnnouncementPage::openSearch() {
    const QPointer<AnnouncementPage> self(this);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    QCoro::Task<void> shown =
        AnnouncementSearchSheet::open(this, container_, [self, desktop](const CoreMemory& item) {
            if (!self) {
                return;
            }
            if (desktop) {
                self->container_.read(selectedAnnouncementIdProvider).set(item.id);
                return;
            }
            QCoro::Task<void> opening =
                AnnouncementDetailSheet::open(self, self->container_, item, [self, item] {
                    if (self) {
                        QCoro::Task<void> editing = self->openEditor(item);
                        Q_UNUSED(editing);
                    }
                });
            Q_UNUSED(opening);
        });
    // Nothing follows, but the wait makes this task finish only when the sheet closes, which is
    // what a caller awaiting it relies on.
    co_await shown;
}

void AnnouncementPage::openTagsPage() {
    // Sized by this window: the page picks its layout when it is built.
    pagePusher(this, new AnnouncementTagsPage(container_, window()));
}

// Keeps the button 20 px from the right and bottom edges. For a page of 400 x 700 and a size hint
// of 56 x 56 the corner is at x = 400 - 56 - 20 = 324 and y = 700 - 56 - 20 = 624. raise() keeps
// it above siblings added later.
void AnnouncementPage::placeFab() {
    if (fab_) {
        const QSize size = fab_->sizeHint();
        fab_->setGeometry(width() - size.width() - 20, height() - size.height() - 20, size.width(),
                          size.height());
        fab_->raise();
    }
}

// The floating button is moved on each resize because no layout does it. A rebuild is queued only
// when the size crosses between desktop and mobile, and rebuildQueued_ merges several crossings
// into one; desktop_ is updated each time, so that rebuild uses the latest size.
void AnnouncementPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFab();
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop != desktop_) {
        desktop_ = desktop;
        if (!rebuildQueued_) {
            rebuildQueued_ = true;
            // Outside the resize: the layout follows the size.
            QTimer::singleShot(0, this, [this] {
                rebuildQueued_ = false;
                mode_ = Mode::none;
                onState();
            });
        }
    }
}

// Texts are set while the widgets are built, so a new language means building them again. While
// mode_ is none nothing has been built yet, and column_ may not exist, so the event is only passed
// on.
void AnnouncementPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && mode_ != Mode::none) {
        mode_ = Mode::none;
        onState();
    }
    QWidget::changeEvent(event);
}
