/*
 * Builds the company's storage dashboard: a header, an overview area and a panel with the top
 * members. The two async areas are filled by renderOverview() and renderTopUsers(), which run once
 * at construction and again when their providers change; the filter provider also triggers the
 * second. Tabs and pagination write to that filter, while row actions open a side sheet, a module
 * page or a confirmed clear. The outcome of a member clear comes back through the shared clear
 * state, and onClearState() turns it into a toast and resets the state.
 */
#include "features/storage/presentation/pages/storage_management_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/storage/presentation/pages/member_storage_side_sheet.h"
#include "features/storage/presentation/pages/module_storage_page.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/widgets/storage_card.h"
#include "features/storage/presentation/widgets/storage_clear_actions.h"
#include "features/storage/presentation/widgets/storage_dashboard_header.h"
#include "features/storage/presentation/widgets/storage_member_type_tabs.h"
#include "features/storage/presentation/widgets/storage_overview_cards.h"
#include "features/storage/presentation/widgets/top_storage_users_table.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/storage_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_file_size_formatter.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// An embedded page goes without the scaffold and app bar and has 16 of padding where the full page
// has 24. A null `timeSource` falls back to the container's own.
StorageManagementPage::StorageManagementPage(ProviderContainer& container, bool embedded,
                                             TimeSource* timeSource, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded),
      timeSource_(timeSource ? timeSource : &container.timeSource()),
      header_(new StorageDashboardHeader(container, timeSource_)),
      overview_(new AsyncValueWidget()), topUsers_(new AsyncValueWidget()) {
    setObjectName(QStringLiteral("storageManagementPage"));
    auto* column = new QWidget();
    column->setObjectName(QStringLiteral("storageDashboardColumn"));
    auto* layout = new QVBoxLayout(column);
    const int padding = embedded_ ? 16 : 24;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(20);
    layout->addWidget(header_);
    layout->addWidget(overview_);
    auto* panel = new StorageCard(
        AppLocalizations::orEnglish(this).storageTexts().storage_top_users_title(), topUsers_);
    panel->setObjectName(QStringLiteral("storageCard"));
    panel->setProperty("storageCardKind", QStringLiteral("topUsers"));
    layout->addWidget(panel);
    layout->addStretch();

    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("storageDashboardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (embedded_) {
        outer->addWidget(scroll);
    } else {
        auto* scaffold = new CommonScaffold(scroll, this);
        auto* bar = new CommonAppBar(
            AppLocalizations::orEnglish(this).storageTexts().storage_management_title());
        bar->setContainer(&container_);
        scaffold->setAppBar(bar);
        outer->addWidget(scaffold);
    }

    overview_->setSkipLoadingOnRefresh(true);
    overview_->setSkipLoadingOnReload(true);
    overview_->setSkipError(false);
    overview_->setOnRetry([this] { container_.invalidate(storageOverviewProvider); });
    topUsers_->setSkipLoadingOnRefresh(true);
    topUsers_->setSkipLoadingOnReload(true);
    topUsers_->setSkipError(false);
    topUsers_->setOnRetry([this] { container_.invalidate(topStorageMembersProvider); });

    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    container_.listen(storageOverviewProvider, this, [this] { renderOverview(); });
    container_.listen(topStorageMembersProvider, this, [this] { renderTopUsers(); });
    // The selected tab and the search flag come from the filter and not from the loaded members,
    // so a filter change redraws the panel as well.
    container_.listen(storageDashboardFilterProvider, this, [this] { renderTopUsers(); });
    // Taken before listening, so that an outcome already in the state when the page is made counts
    // as old and gets no toast.
    lastPhase_ = container_.read(storageClearProvider).state().phase;
    container_.listen(storageClearProvider, this, [this] { onClearState(); });
    renderOverview();
    renderTopUsers();
}

// The table, tabs and pagination bar are rebuilt with the panel's content, so these three getters
// search the current content and give null when there is none or when it lacks that widget. Do not
// hold on to the result across a render.
TopStorageUsersTable* StorageManagementPage::usersTable() const {
    return topUsers_->content() ? topUsers_->content()->findChild<TopStorageUsersTable*>()
                                : nullptr;
}

StorageMemberTypeTabs* StorageManagementPage::memberTypeTabs() const {
    return topUsers_->content() ? topUsers_->content()->findChild<StorageMemberTypeTabs*>()
                                : nullptr;
}

CommonPaginationBar* StorageManagementPage::paginationBar() const {
    return topUsers_->content() ? topUsers_->content()->findChild<CommonPaginationBar*>() : nullptr;
}

void StorageManagementPage::renderOverview() {
    const auto& value = container_.read(storageOverviewProvider).state();
    overview_->setValue<StorageOverview>(value, [this](const StorageOverview& overview) {
        auto* area = new QWidget();
        // Side by side, the columns share the width 4 to 6: 1020 less the gap of 20 gives 400 and
        // 600, as far as the cards' own size limits allow. The usage card stretches, so the left
        // column can match the height of the report.
        if (desktop_) {
            auto* row = new QHBoxLayout(area);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(20);
            auto* left = new QVBoxLayout();
            left->setSpacing(20);
            left->addWidget(new TotalStorageCard(overview, area));
            left->addWidget(new StorageUsageCard(overview, area), 1);
            row->addLayout(left, 4);
            row->addWidget(new StorageReportCard(container_, area), 6);
        } else {
            auto* column = new QVBoxLayout(area);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(20);
            column->addWidget(new TotalStorageCard(overview, area));
            column->addWidget(new StorageUsageCard(overview, area));
            column->addWidget(new StorageReportCard(container_, area));
        }
        return area;
    });
}

void StorageManagementPage::renderTopUsers() {
    const auto& value = container_.read(topStorageMembersProvider).state();
    const StorageDashboardFilter filter = container_.read(storageDashboardFilterProvider).state();
    topUsers_->setValue<PaginatedMemberStorage>(
        value, [this, filter](const PaginatedMemberStorage& page) -> QWidget* {
            auto* content = new QWidget();
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            // The selected tab counts the members under the current search; the
            // other shows the server's figure, when it sent one.
            QMap<StorageMemberType, std::optional<qint64>> counts{
                {StorageMemberType::internal, page.internalCount},
                {StorageMemberType::external, page.externalCount}};
            // If the internal tab is selected with 40 internal members and a search that matches
            // 3, page.meta.total is 3 and the tab shows 3 in place of 40.
            counts[filter.memberType] = page.meta.total;
            column->addWidget(
                new StorageMemberTypeTabs(
                    filter.memberType,
                    [this](StorageMemberType type) {
                        container_.read(storageDashboardFilterProvider).setMemberType(type);
                    },
                    counts, content),
                0, Qt::AlignLeft);
            column->addSpacing(12);
            // Turns null when the page is destroyed, so a row action that fires later does
            // nothing.
            QPointer<StorageManagementPage> self(this);
            // The search flag trims first because the repository does: a search of spaces is not
            // sent, so it must not count as one here.
            column->addWidget(new TopStorageUsersTable(
                container_, page.members, !filter.search.trimmed().isEmpty(),
                [self](const MemberStorageUsage& member) {
                    if (self) {
                        // A QCoro task starts at the call, so the sheet opens although the
                        // returned task is not awaited.
                        MemberStorageSideSheet::open(self, self->container_, member.memberId,
                                                     member.quotaBytes);
                    }
                },
                [self](const MemberStorageUsage& member) {
                    if (self) {
                        pagePusher(self, new ModuleStoragePage(self->container_, member.memberId,
                                                               self->timeSource_));
                    }
                },
                [self](const MemberStorageUsage& member) {
                    if (self) {
                        confirmAndClearMember(self, member, self->container_);
                    }
                },
                content));
            // currentPage is tested too: if the list has shrunk to 1 page while page 2 is on
            // display, the bar remains and offers a way back.
            if (page.meta.lastPage > 1 || page.meta.currentPage > 1) {
                column->addSpacing(16);
                auto* bar = new CommonPaginationBar(content);
                bar->setPagination(int(page.meta.currentPage), int(page.meta.lastPage),
                                   int(page.meta.total), int(page.meta.perPage));
                bar->setOnPageChanged([this](int number) {
                    container_.read(storageDashboardFilterProvider).setPage(number);
                });
                column->addWidget(bar);
            }
            return content;
        });
}

void StorageManagementPage::onClearState() {
    const StorageClearState state = container_.read(storageClearProvider).state();
    const StorageClearPhase previous = lastPhase_;
    // Stored before the early return, so the next call compares with the true last phase, even
    // after a module clear. It also has to precede the reset below, which changes the state and
    // can bring this method up again.
    lastPhase_ = state.phase;
    // A repeated phase is not reported twice, and module clears are left to the module page, which
    // handles them itself.
    if (state.phase == previous || state.scope != StorageClearScope::member) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (state.phase == StorageClearPhase::success) {
        AppToast::show(
            QString(texts.storageTexts().storage_cleared_message())
                .replace(QStringLiteral("{size}"), UtilFileSizeFormatter::format(state.freedBytes)),
            {.isSuccess = true});
    } else if (state.phase == StorageClearPhase::failure) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, state.message.value_or("")),
                       {.isError = true});
    } else {
        // Clearing and idle end here without a reset, so a running clear is not disturbed, and the
        // idle state that follows a reset does not lead to another one.
        return;
    }
    container_.read(storageClearProvider).reset();
}

void StorageManagementPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // The overview is rebuilt when the size crosses the desktop limit and not on other resizes,
    // because a rebuild makes new cards.
    if (desktop != desktop_) {
        desktop_ = desktop;
        renderOverview();
    }
}

void StorageManagementPage::changeEvent(QEvent* event) {
    // Builds both areas anew so that their widgets are made under the new language.
    if (event->type() == QEvent::LanguageChange) {
        renderOverview();
        renderTopUsers();
    }
    QWidget::changeEvent(event);
}
