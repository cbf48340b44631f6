/*
 * Shows the contact book as a bar, a tabbed list and, at desktop size, a detail panel beside the
 * list. User input mostly goes into the providers, and the page redraws from its listeners:
 * refresh() picks what the list area shows, refreshRows() builds the rows and refreshDetail() the
 * panel. build() makes the widgets for the current size and has to run before followTab(), which
 * fills them for the tab. Crossing the desktop limit throws the widgets away and runs both again,
 * while the state in the providers stays. Errors of either book become toasts, or the disconnected
 * view when there is nothing to list.
 */
#include "features/contact_book/presentation/pages/contact_book_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/buttons/search_close_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/disconnected_view.h"
#include "features/auth/presentation/session_providers.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_book_tab_bar.h"
#include "features/contact_book/presentation/widgets/archived_contacts_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_chat_opener.h"
#include "features/contact_book/presentation/widgets/contact_details_view.h"
#include "features/contact_book/presentation/widgets/contact_excel_export_action.h"
#include "features/contact_book/presentation/widgets/contact_excel_import_dialog.h"
#include "features/contact_book/presentation/widgets/contact_excel_outlined_action.h"
#include "features/contact_book/presentation/widgets/contact_form_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_list_view.h"
#include "features/contact_book/presentation/widgets/contact_profile_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_search_side_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/contact_book_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/debouncer.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPageListWidth = 367;
constexpr QRgb kPageArchiveRed = 0xFFEF4444;

} // namespace

// The listeners are set up before the widgets exist, which is why refresh() and refreshRows()
// return while there is no list. desktop_ has to be known before build(), which reads it to choose
// the layout.
ContactBookPage::ContactBookPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(
          std::make_unique<Debouncer>(std::chrono::milliseconds(400), container.timeSource())) {
    setObjectName(QStringLiteral("contactBookPage"));
    // Keeps the page's own state alive while it is shown; it goes with the page.
    container_.listen(contactSearchQueryProvider, this, [] {});
    container_.listen(contactSearchExpandedProvider, this, [this] { buildActions(); });
    container_.listen(contactBookTabProvider, this, [this] { followTab(); });
    container_.listen(selectedContactIdProvider, this, [] {});
    // Listened to on both tabs, so the client book stays loaded while members are shown. The
    // member rows need it to tell which members are already client contacts.
    container_.listen(contactBookProvider, this, [this](const ContactBookState& book) {
        refresh();
        reportError(book.error, false);
    });
    container_.listen(activeContactListProvider, this, [this] { refresh(); });
    container_.listen(chatBusyContactIdProvider, this, [this] { refreshRows(); });
    container_.listen(selectedContactProvider, this, [this] {
        refreshRows();
        refreshDetail();
    });
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    build();
    followTab();
}

ContactBookPage::~ContactBookPage() {
    // Drops a search still waiting in the debouncer, since its callback uses this page.
    debouncer_->dispose();
}

// Makes every widget afresh for the current desktop_. It runs at construction and again after a
// change of size class, when the caller has already put the old widgets up for deletion. The old
// layout has to go first, because a widget accepts no second layout while it has one.
void ContactBookPage::build() {
    delete layout();
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ =
        new CommonAppBar(AppLocalizations::orEnglish(this).shellTexts().tab_contact_book(), this);
    bar_->setObjectName(QStringLiteral("contactBookBar"));
    bar_->setContainer(&container_);
    bar_->setIsMainTab(true);
    column->addWidget(bar_);

    auto* listColumn = new QWidget(this);
    auto* left = new QVBoxLayout(listColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addSpacing(12);
    tabs_ = new ContactBookTabBar(listColumn);
    tabs_->setObjectName(QStringLiteral("contactBookTabs"));
    // The bar only writes the provider; followTab() then reacts through the listener. A tab change
    // made elsewhere takes the same path.
    tabs_->setOnChanged(
        [this](ContactBookTab tab) { container_.read(contactBookTabProvider).set(tab); });
    left->addWidget(tabs_);
    left->addSpacing(12);
    bodyStack_ = new QStackedWidget(listColumn);
    loading_ = AppLoadingIndicator::centered(35, bodyStack_);
    disconnected_ = new DisconnectedView([this] { reload(); }, false, bodyStack_);
    list_ = new ContactListView(container_.read(imageCacheProvider), bodyStack_);
    list_->setOnTap([this](const Contact& contact) { onTapped(contact); });
    list_->setOnTrailing([this](const Contact& contact, ContactTrailing::Tap tap) {
        // A resend tap repeats the invitation, and any other trailing tap opens or starts the
        // chat. The task is let go, so the list does not wait for the answer.
        if (tap == ContactTrailing::Tap::resend) {
            QCoro::Task<void> resending = retryInvite(contact.id);
            Q_UNUSED(resending);
        } else {
            openOrStartChat(contact);
        }
    });
    list_->setOnRetry([this] { loadMore(); });
    list_->setOnNearEnd([this] { loadMore(); });
    list_->setOnRefresh([this] { reload(); });
    bodyStack_->addWidget(loading_);
    bodyStack_->addWidget(disconnected_);
    bodyStack_->addWidget(list_);
    left->addWidget(bodyStack_, 1);
    import_ = new ContactExcelOutlinedAction(
        QStringLiteral("assets/svgs/excel_import_icon.svg"), texts.cb_import_excel(),
        [this] {
            QCoro::Task<void> shown = showContactExcelImportDialog(this, container_);
            Q_UNUSED(shown);
        },
        listColumn);
    import_->setObjectName(QStringLiteral("contactImportExcel"));
    // Hidden until refresh() decides; it shows on the member tab only.
    import_->setVisible(false);
    left->addWidget(import_);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    if (desktop_) {
        body->setContentsMargins(16, 0, 16, 0);
        listColumn->setFixedWidth(kPageListWidth);
        body->addWidget(listColumn);
        panel_ = new QWidget(this);
        panelHost_ = new QVBoxLayout(panel_);
        panelHost_->setContentsMargins(16, 12, 0, 16);
        body->addWidget(panel_, 1);
    } else {
        body->setContentsMargins(10, 0, 10, 0);
        body->addWidget(listColumn, 1);
        // Null at the narrow size, which is how refreshDetail() knows there is no panel to fill.
        panel_ = nullptr;
        panelHost_ = nullptr;
    }
    column->addLayout(body, 1);
    details_ = nullptr;
    placeholder_ = nullptr;
    // After a rebuild the selected id is often the same as before. Without this reset
    // refreshDetail() would take the new, empty panel for one already filled.
    detailBuilt_ = false;
    buildActions();
    refresh();
    refreshDetail();
}

// Makes the bar's actions anew for the current size, tab, search state and language, and hands
// over the full set. It runs whenever one of these changes, so the action pointers kept in members
// are valid only until the next run.
void ContactBookPage::buildActions() {
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    const AppSemanticColors& colors = appColors(this);
    QList<QWidget*> actions;
    // Cleared first, so that collapseSearch() can't reach a field from an earlier set when no new
    // one is made.
    searchField_ = nullptr;
    const bool membersTab =
        container_.read(contactBookTabProvider).state() == ContactBookTab::companyMember;
    // Remembers which kind of tab this set was made for; followTab() compares it to skip a
    // needless rebuild.
    actionsForMembers_ = membersTab;
    const auto iconAction = [this](const QString& icon, const QString& tip, const QColor& tint,
                                   const QString& name, std::function<void()> tap) {
        auto* button = new InkIconButton(icon, tip, bar_);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setIconSize(22);
        button->setCircular(true);
        button->setIconColor(tint);
        button->setOnTap(std::move(tap));
        return button;
    };
    const auto gap = [this](int width) {
        auto* spacer = new QWidget(bar_);
        spacer->setFixedWidth(width);
        return spacer;
    };
    const auto openSearchSheet = [this] {
        QCoro::Task<void> shown = ContactSearchSideSheet::show(container_, this);
        Q_UNUSED(shown);
    };
    const auto openArchived = [this] {
        QCoro::Task<void> shown = ArchivedContactsSideSheet::show(container_, this);
        Q_UNUSED(shown);
    };
    const auto openForm = [this] {
        QCoro::Task<void> shown = ContactFormSideSheet::show(container_, this);
        Q_UNUSED(shown);
    };
    // At the narrow size search opens its own sheet. On desktop it unfolds in the bar, so the
    // expanded flag matters in that branch only.
    if (!desktop_) {
        searchAction_ =
            iconAction(QStringLiteral("assets/svgs/search.svg"), texts.cb_search_contact(),
                       colors.accent, QStringLiteral("contactBookSearch"), openSearchSheet);
        archivedAction_ = iconAction(QStringLiteral("assets/svgs/archive_icon.svg"),
                                     texts.cb_archived_contact(), QColor::fromRgba(kPageArchiveRed),
                                     QStringLiteral("contactBookArchived"), openArchived);
        addAction_ =
            iconAction(QStringLiteral("assets/svgs/user_plus_icon.svg"), texts.cb_add_contact(),
                       colors.accent, QStringLiteral("contactBookAdd"), openForm);
        actions << searchAction_ << archivedAction_ << addAction_;
        if (membersTab) {
            actions << new ContactExcelExportAction(container_, bar_);
        }
        actions << gap(8);
    } else {
        if (container_.read(contactSearchExpandedProvider).state()) {
            searchAction_ = nullptr;
            searchField_ = new CommonSearchField(bar_, &container_.timeSource());
            searchField_->setObjectName(QStringLiteral("contactBookSearchField"));
            searchField_->setHintText(texts.cb_search_contact());
            searchField_->setFieldWidth(330);
            searchField_->setFixedWidth(330);
            // The field is new on each rebuild, so its text comes back from the query provider.
            searchField_->setText(container_.read(contactSearchQueryProvider).state());
            searchField_->setAutofocus(true);
            searchField_->setOnChanged([this](const QString& text) {
                // The text is captured by value because the run comes later. Typing "a", "an",
                // "ann" with less than 400 ms between keys sets the query once, to "ann", and so
                // loads once and not three times.
                debouncer_->run(
                    [this, text] { container_.read(contactSearchQueryProvider).set(text); });
            });
            auto* close = new SearchCloseButton([this] { collapseSearch(); }, bar_);
            close->setObjectName(QStringLiteral("contactBookSearchClose"));
            actions << searchField_ << close;
        } else {
            searchAction_ =
                iconAction(QStringLiteral("assets/svgs/search.svg"), texts.cb_search_contact(),
                           colors.accent, QStringLiteral("contactBookSearch"),
                           [this] { container_.read(contactSearchExpandedProvider).set(true); });
            actions << searchAction_ << gap(8);
        }
        auto* add = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/add_friend_icon.svg"), 22, 22, Qt::white),
            openForm, bar_, 46);
        add->setObjectName(QStringLiteral("contactBookAdd"));
        add->setTooltip(texts.cb_add_contact());
        add->setAccessibleName(texts.cb_add_contact());
        addAction_ = add;
        auto* archived = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/archive_icon.svg"), 22, 22, Qt::white),
            openArchived, bar_, 46);
        archived->setObjectName(QStringLiteral("contactBookArchived"));
        archived->setBgColor(QColor::fromRgba(kPageArchiveRed));
        archived->setTooltip(texts.cb_archived_contact());
        archived->setAccessibleName(texts.cb_archived_contact());
        archivedAction_ = archived;
        actions << add << gap(8) << archived;
        if (membersTab) {
            actions << gap(8) << new ContactExcelExportAction(container_, bar_);
        }
        actions << gap(16);
    }
    bar_->setActions(actions);
}

// The waiting search goes first; left in place it could put the old text back after the query is
// cleared. The flag comes last, because its listener rebuilds the bar and replaces the field used
// above.
void ContactBookPage::collapseSearch() {
    debouncer_->dispose();
    if (searchField_) {
        searchField_->setText(QString());
    }
    container_.read(contactSearchQueryProvider).set(QString());
    container_.read(contactSearchExpandedProvider).set(false);
}

// Brings the page in line with the tab in the provider: the marked tab, the bar's actions, the
// hold on the member book and the rows. It is also run after a rebuild with the tab unchanged, so
// each step has to bear being repeated.
void ContactBookPage::followTab() {
    const ContactBookTab tab = container_.read(contactBookTabProvider).state();
    tabs_->setSelected(tab);
    // The member template's action is in the bar on the member tab only.
    if ((tab == ContactBookTab::companyMember) != actionsForMembers_) {
        buildActions();
    }
    if (tab == ContactBookTab::companyMember) {
        // The listener keeps the member book alive. A hold that already exists is left alone, so a
        // rebuild on the member tab neither reloads the book nor adds a second listener.
        if (!memberBook_) {
            memberBook_ = container_.listen(companyMemberBookProvider,
                                            [this](const CompanyMemberBookState& members) {
                                                refresh();
                                                reportError(members.error, true);
                                            });
            // A newly opened book starts with no reported error, so the same message as on the
            // last visit is shown again.
            lastMemberError_.reset();
        }
    } else {
        // The member book goes when its tab is left; coming back loads it from page 1.
        memberBook_.reset();
    }
    // A fresh list for the new tab.
    list_->setRows({});
    // The key has to go along with the rows, or refreshRows() could take them as already shown.
    shownRows_.reset();
    refresh();
}

// Loads page 1 of the shown tab's book with the current search text, so a retry or a refresh keeps
// the search.
void ContactBookPage::reload() {
    const QString search = container_.read(contactSearchQueryProvider).state();
    if (container_.read(contactBookTabProvider).state() == ContactBookTab::companyMember) {
        QCoro::Task<void> loading =
            container_.read(companyMemberBookProvider).loadFirstPage(search);
        Q_UNUSED(loading);
    } else {
        QCoro::Task<void> loading = container_.read(contactBookProvider).loadFirstPage(search);
        Q_UNUSED(loading);
    }
}

void ContactBookPage::loadMore() {
    if (container_.read(contactBookTabProvider).state() == ContactBookTab::companyMember) {
        QCoro::Task<void> loading = container_.read(companyMemberBookProvider).loadMore();
        Q_UNUSED(loading);
    } else {
        QCoro::Task<void> loading = container_.read(contactBookProvider).loadMore();
        Q_UNUSED(loading);
    }
}

// Reads the whole picture from the providers instead of taking changes one by one, so it can be
// called at any time and in any order. The two books have separate state types, so the fields
// needed are copied into common locals first.
void ContactBookPage::refresh() {
    if (!list_) {
        return;
    }
    const bool members =
        container_.read(contactBookTabProvider).state() == ContactBookTab::companyMember;
    import_->setVisible(members);
    bool loading = false;
    bool loadingMore = false;
    std::optional<QString> error;
    std::optional<QString> pagingError;
    if (members) {
        const CompanyMemberBookState& book = container_.read(companyMemberBookProvider).state();
        loading = book.isLoading;
        loadingMore = book.isLoadingMore;
        error = book.error;
        pagingError = book.pagingError;
    } else {
        const ContactBookState& book = container_.read(contactBookProvider).state();
        loading = book.isLoading;
        loadingMore = book.isLoadingMore;
        error = book.error;
        pagingError = book.pagingError;
    }
    const bool empty = container_.read(activeContactListProvider).isEmpty();
    Body next = Body::list;
    // Rows on hand always win: a reload or an error with contacts listed leaves the list up. With
    // no rows, loading shows the indicator and a connection error shows the disconnected view.
    // Another error with no rows still shows the list, in its empty form.
    if (loading && empty) {
        next = Body::loading;
    } else if (error && empty && DisconnectedView::matches(*error)) {
        next = Body::disconnected;
    }
    body_ = next;
    bodyStack_->setCurrentWidget(next == Body::loading        ? loading_
                                 : next == Body::disconnected ? disconnected_
                                                              : static_cast<QWidget*>(list_));
    // Trimmed, so a search of blanks alone counts as none and the empty list reads as having no
    // contacts yet, not as having no results.
    const QString search = container_.read(contactSearchQueryProvider).state().trimmed();
    list_->setEmpty(search.isEmpty() ? ContactListView::Empty::noContactYet
                                     : ContactListView::Empty::noResults);
    // A paging error takes the footer even if more is being loaded.
    if (pagingError) {
        list_->setFooter(ContactListView::Footer::failed,
                         AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                *pagingError));
    } else {
        list_->setFooter(loadingMore ? ContactListView::Footer::loading
                                     : ContactListView::Footer::none);
    }
    refreshRows();
}

// Turns the active contacts into list rows, but only when something they depend on has changed.
// Several listeners can fire for a single change, and the key stops the later calls from building
// the same rows again.
void ContactBookPage::refreshRows() {
    if (!list_) {
        return;
    }
    const QList<Contact>& active = container_.read(activeContactListProvider);
    const bool members =
        container_.read(contactBookTabProvider).state() == ContactBookTab::companyMember;
    const std::optional<QString> busy = container_.read(chatBusyContactIdProvider);
    const std::optional<Contact> selected = container_.read(selectedContactProvider);
    const QString self = container_.read(sessionProvider).state().userId();
    const QList<Contact>& clients = container_.read(contactBookProvider).state().contacts;
    // Lists are shared, not copied, between states: the same data is the same rows.
    const RowsKey key{.rows = active.constData(),
                      .count = active.size(),
                      .clients = members ? clients.constData() : nullptr,
                      .clientCount = members ? clients.size() : 0,
                      .busy = busy,
                      .selected = selected ? std::optional<QString>(selected->id) : std::nullopt,
                      .self = self,
                      .members = members};
    // The row count is checked as well because a rebuild makes a new, empty list while the old key
    // is still stored. That also covers desktop_, which affects the highlight but is not in the
    // key: it changes only together with a rebuild.
    if (shownRows_ && *shownRows_ == key && list_->rows().size() == active.size()) {
        return;
    }
    shownRows_ = key;
    // Held so the key's addresses stay those of live data.
    shownList_ = active;
    shownClients_ = members ? clients : QList<Contact>();
    // Collected once so each member is a hash lookup. With 200 members and 300 clients, searching
    // the list each time could take up to 60,000 comparisons.
    QSet<QString> book;
    if (members) {
        book.reserve(clients.size());
        for (const Contact& contact : clients) {
            book.insert(contact.id);
        }
    }
    // The chatting policy per system role, asked once a role.
    QHash<QString, bool> mayChatByRole;
    QList<ContactListRow> rows;
    rows.reserve(active.size());
    for (const Contact& contact : active) {
        // Gives the same answer as contactSourceProvider for a row on show, without a provider
        // entry per contact. On the clients tab each row is a book contact by definition.
        const ContactSource source = !members || book.contains(contact.id)
                                         ? ContactSource::book
                                         : ContactSource::companyDirectory;
        bool mayChat = false;
        // The signed-in user is ruled out here because the policy below is asked with an empty
        // member id and can't recognise them. Book contacts skip the policy, and mayChat stays
        // false for them.
        if (source == ContactSource::companyDirectory && !self.isEmpty() && contact.id != self) {
            // A null and an empty role share one cache slot, which fits because the policy
            // provider looks both up as an empty role.
            const QString role = contact.systemType.value_or(QString());
            auto found = mayChatByRole.find(role);
            if (found == mayChatByRole.end()) {
                found = mayChatByRole.insert(
                    role, container_.read(canChatWithCompanyMemberProvider(MemberChatKey{
                              .memberId = QString(), .memberSystemRole = contact.systemType})));
            }
            mayChat = *found;
        }
        rows.append(
            {.contact = contact,
             .trailing = ContactCard::trailingFor(contact, source, busy == contact.id, mayChat),
             .selected = desktop_ && selected && selected->id == contact.id});
    }
    list_->setRows(std::move(rows));
}

// Fills the panel for the selected contact and rebuilds it only when the id changes. New data
// under the same id leaves the existing view in place, along with whatever state it holds.
void ContactBookPage::refreshDetail() {
    if (!desktop_ || !panelHost_) {
        return;
    }
    const std::optional<Contact> selected = container_.read(selectedContactProvider);
    const std::optional<QString> id =
        selected ? std::optional<QString>(selected->id) : std::nullopt;
    // No selection is a valid id value here too, so the flag is needed to tell a placeholder
    // already shown from a panel never filled.
    if (detailBuilt_ && id == detailId_) {
        return;
    }
    detailBuilt_ = true;
    detailId_ = id;
    // takeAt() hands the layout item to the caller, who has to delete it; the widget inside is
    // separate. It is hidden at once but deleted later, since this can run while one of its own
    // handlers is still on the stack.
    while (QLayoutItem* item = panelHost_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    details_ = nullptr;
    placeholder_ = nullptr;
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    if (!selected) {
        placeholder_ = new QWidget(panel_);
        placeholder_->setObjectName(QStringLiteral("contactDetailPlaceholder"));
        auto* column = new QVBoxLayout(placeholder_);
        column->addStretch(1);
        column->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/contact_empty_state.svg"), 101, 101), 0,
            Qt::AlignHCenter);
        column->addSpacing(10);
        auto* title = new QLabel(texts.cb_select_contact(), placeholder_);
        applyTextStyle(title, AppTextStyle{16, 600, 1.0});
        column->addWidget(title, 0, Qt::AlignHCenter);
        column->addSpacing(8);
        auto* hint = new QLabel(texts.cb_select_contact_hint(), placeholder_);
        applyTextStyle(hint, AppTextStyle{12, 400, 1.0});
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(
            QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
        column->addWidget(hint, 0, Qt::AlignHCenter);
        column->addStretch(1);
        panelHost_->addWidget(placeholder_);
        return;
    }
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("contactDetailPanel"));
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(8);
    auto* heading = new QLabel(texts.cb_contact_details(), inner);
    applyTextStyle(heading, AppTextStyle{16, 700, 1.0});
    heading->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).accent.name(QColor::HexArgb)));
    column->addWidget(heading);
    details_ = new ContactDetailsView(container_, *selected, true, inner);
    column->addWidget(details_, 1);
    auto* doodle = new DoodlePanelBackground(inner, panel_);
    doodle->setObjectName(QStringLiteral("contactDetailDoodle"));
    panelHost_->addWidget(doodle);
}

// Reports an error once, although the book's listener fires for each state change. With the states
// A, A, none, A the toast appears for the first A and for the last one, because the cleared state
// in between is remembered too.
void ContactBookPage::reportError(const std::optional<QString>& error, bool members) {
    std::optional<QString>& last = members ? lastMemberError_ : lastBookError_;
    if (error == last) {
        return;
    }
    last = error;
    if (!error) {
        return;
    }
    const bool empty = members
                           ? container_.read(companyMemberBookProvider).state().members.isEmpty()
                           : container_.read(contactBookProvider).state().contacts.isEmpty();
    // With nothing to show, the disconnected view says it instead.
    if (empty && DisconnectedView::matches(*error)) {
        // Leaves without clearing the error, because refresh() needs it in the state to keep
        // choosing the disconnected view.
        return;
    }
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error),
        {.isError = true});
    // Cleared after this notification has reached every listener.
    QPointer<ContactBookPage> self(this);
    QTimer::singleShot(0, this, [self, members] {
        if (!self) {
            return;
        }
        if (members) {
            // The tab may have been left before this runs. Reading the member book then would
            // create it again just to clear an error.
            if (self->memberBook_) {
                self->container_.read(companyMemberBookProvider).clearError();
            }
        } else {
            self->container_.read(contactBookProvider).clearError();
        }
    });
}

// On desktop a tap only moves the selection, and the panel follows through its listener. At the
// narrow size there is no panel, so the details open in a sheet.
void ContactBookPage::onTapped(const Contact& contact) {
    if (desktop_) {
        container_.read(selectedContactIdProvider).set(contact.id);
    } else {
        QCoro::Task<void> shown = ContactProfileSideSheet::showDetails(container_, this, contact);
        Q_UNUSED(shown);
    }
}

void ContactBookPage::openOrStartChat(const Contact& contact) {
    QCoro::Task<bool> opening =
        openOrStartContactChat(container_, QPointer<QWidget>(this), contact, {});
    Q_UNUSED(opening);
}

// The id is a copy because the list may replace its rows during the wait. The message is looked up
// before the wait, since the page and its language context may be gone afterwards. Without a
// returned contact no toast is shown here.
QCoro::Task<void> ContactBookPage::retryInvite(QString id) {
    const QPointer<ContactBookPage> self(this);
    const QString done =
        AppLocalizations::orEnglish(this).contactBookTexts().cb_invitation_resent();
    QCoro::Task<std::optional<Contact>> resending =
        container_.read(contactBookProvider).resendInvite(id);
    const std::optional<Contact> resent = co_await resending;
    if (resent && !self.isNull()) {
        AppToast::show(done, {.isSuccess = true});
    }
}

void ContactBookPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop != desktop_) {
        // Set at once, so the resizes that follow on the same side of the limit don't queue
        // another rebuild.
        desktop_ = desktop;
        // The layout is chosen by the size; rebuilt on the next turn, outside the resize.
        QTimer::singleShot(0, this, [this] {
            // Collected before build() adds the new children, so only the old ones are removed.
            // They linger until deleteLater() takes effect, which is why they are hidden first.
            const QList<QWidget*> old = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* child : old) {
                child->hide();
                child->deleteLater();
            }
            // Turns off refresh() and refreshRows() until build() has made the new list, so a
            // listener firing in between can't touch the old one.
            list_ = nullptr;
            build();
            followTab();
        });
    }
}

// The actions carry translated tips and are made anew. The tab bar handles the language change by
// itself.
void ContactBookPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && bar_) {
        bar_->setTitle(AppLocalizations::orEnglish(this).shellTexts().tab_contact_book());
        buildActions();
    }
    QWidget::changeEvent(event);
}
