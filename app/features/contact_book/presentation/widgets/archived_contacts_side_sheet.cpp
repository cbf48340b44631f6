/*
 * Shows the archived contacts in a side sheet with a search field, paging and a restore button per
 * row. The data lives in archivedContactsProvider: user actions call its notifier, and its changes
 * come back through refresh(), which picks one of five bodies and calls rebuildBody() when the
 * visible content would differ. The shown... members record what the list was last built from and
 * serve that comparison. restore() asks for confirmation, restores through the notifier and then
 * hands the contact to the contact book.
 */
#include "features/contact_book/presentation/widgets/archived_contacts_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/buttons/search_close_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/views/disconnected_view.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_avatar.h"
#include "features/contact_book/presentation/offered/contact_sheet.h"
#include "features/contact_book/presentation/offered/contact_sheet_header.h"
#include "features/contact_book/presentation/providers/archived_contacts_notifier.h"
#include "features/contact_book/presentation/widgets/contact_labels.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/debouncer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Distance in pixels from the end of the scroll range at which the next page is requested.
constexpr int kArchivedNearEnd = 160;
const QString kArchivedManageShared = QStringLiteral("manage_shared_contact");

} // namespace

ArchivedContactsSideSheet::ArchivedContactsSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(
          std::make_unique<Debouncer>(std::chrono::milliseconds(400), container.timeSource())) {
    setObjectName(QStringLiteral("archivedContactsSheet"));
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* searchButton = new InkIconButton(QStringLiteral("assets/svgs/search.svg"),
                                           texts.cb_search_contact(), this);
    searchButton->setObjectName(QStringLiteral("archivedSearchToggle"));
    searchButton->setToolTip(texts.cb_search_contact());
    searchButton->setIconSize(20);
    searchButton->setCircular(true);
    searchButton->setOnTap([this] { openSearch(); });
    searchButton_ = searchButton;
    column->addWidget(new ContactSheetHeader(texts.cb_archived_contact(), {}, searchButton, this));

    searchRow_ = new QWidget(this);
    auto* searchLine = new QHBoxLayout(searchRow_);
    searchLine->setContentsMargins(16, 4, 16, 8);
    searchLine->setSpacing(4);
    search_ = new CommonSearchField(searchRow_, &container_.timeSource());
    search_->setObjectName(QStringLiteral("archivedSearchField"));
    search_->setHintText(texts.cb_search_contact());
    // The text is captured by value and trimmed when the delayed call runs, so the reload uses the
    // text of that keystroke.
    search_->setOnChanged(
        [this](const QString& text) { debouncer_->run([this, text] { reload(text.trimmed()); }); });
    searchLine->addWidget(search_, 1);
    searchClose_ = new SearchCloseButton([this] { closeSearch(); }, searchRow_);
    searchClose_->setObjectName(QStringLiteral("archivedSearchClose"));
    searchLine->addWidget(searchClose_);
    // Starts hidden; the archivedSearchOpenProvider listener below swaps this row and the search
    // button.
    searchRow_->setVisible(false);
    column->addWidget(searchRow_);

    bodyHost_ = new QVBoxLayout;
    bodyHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bodyHost_, 1);

    permissions_ = std::make_unique<PermissionWidgetRef>(container_, this, [this] {
        // Permissions decide which rows get a restore button but are not part of the state
        // refresh() compares. Dropping the snapshot makes the rows count as changed, so a shown
        // list is rebuilt.
        shown_.reset();
        refresh();
    });
    container_.listen(archivedContactsProvider, this, [this] { refresh(); });
    // Both the button and the close action go through this provider, so visibility is switched in
    // one place and the field takes the focus on opening.
    container_.listen(archivedSearchOpenProvider, this, [this](bool open) {
        searchRow_->setVisible(open);
        searchButton_->setVisible(!open);
        if (open) {
            search_->lineEdit()->setFocus();
        }
    });
    // Builds the first body directly, so the sheet has content before any provider change arrives.
    refresh();
    // After the first frame, with the loading indicator already up.
    QTimer::singleShot(0, this, [this] { reload(QString()); });
}

ArchivedContactsSideSheet::~ArchivedContactsSideSheet() {
    // The delayed search callback captures this, so it is disposed of before the members go.
    debouncer_->dispose();
}

QCoro::Task<void> ArchivedContactsSideSheet::show(ProviderContainer& container, QWidget* context) {
    QCoro::Task<QVariant> shown =
        showContactSheet(new ArchivedContactsSideSheet(container), context);
    co_await shown;
}

void ArchivedContactsSideSheet::reload(const QString& search) {
    QCoro::Task<void> loading = container_.read(archivedContactsProvider).loadFirstPage(search);
    Q_UNUSED(loading);
}

void ArchivedContactsSideSheet::openSearch() {
    container_.read(archivedSearchOpenProvider).set(true);
}

void ArchivedContactsSideSheet::closeSearch() {
    // Read before the field is cleared. Closing an empty field just hides the row; the list is
    // reloaded when there was text to discard.
    const bool held = !search_->text().isEmpty();
    container_.read(archivedSearchOpenProvider).set(false);
    if (held) {
        debouncer_->dispose();
        search_->setText(QString());
        // Setting the text can reach the change handler and schedule another search. The first
        // dispose() drops the one pending from typing, this one drops the one caused by clearing,
        // and the reload below then runs at once.
        debouncer_->dispose();
        reload(QString());
    }
}

// A contact shared with the company needs canManage and the shared-contact permission; an unshared
// one needs canManage alone.
bool ArchivedContactsSideSheet::mayRestore(const Contact& contact) {
    return contact.canManage &&
           (!contact.sharedWithCompany || permissions_->hasPermission(kArchivedManageShared));
}

// Finds the button by the contactId property set in rebuildBody(). The result is null when no list
// is shown, the id is not listed, the row is being restored or the user may not restore it.
QWidget* ArchivedContactsSideSheet::restoreButtonOf(const QString& id) const {
    if (!list_) {
        return nullptr;
    }
    for (QWidget* button : list_->findChildren<QWidget*>(QStringLiteral("archivedRestore"))) {
        if (button->property("contactId").toString() == id) {
            return button;
        }
    }
    return nullptr;
}

// Loading takes precedence, even over rows already present. An error fills the body when there are
// no rows; with rows the list stays and the error appears as a toast.
void ArchivedContactsSideSheet::refresh() {
    const ArchivedContactsState& state = container_.read(archivedContactsProvider).state();
    Body next = Body::list;
    if (state.isLoading) {
        next = Body::loading;
    } else if (state.error && state.contacts.isEmpty()) {
        next = DisconnectedView::matches(*state.error) ? Body::disconnected : Body::error;
    } else if (state.contacts.isEmpty()) {
        next = Body::empty;
    }
    // A missing snapshot counts as changed, which covers the first list and a list that follows
    // another body.
    const bool rowsChanged =
        !shown_ || *shown_ != state.contacts || shownRestoring_ != state.restoringId ||
        shownPaging_ != state.pagingError || shownLoadingMore_ != state.isLoadingMore;
    // The error body is rebuilt on each refresh because its message may differ while the body kind
    // stays the same. Loading, disconnected and empty bodies are kept as they are, and an
    // unchanged list is not rebuilt.
    if (!built_ || next != body_ || next == Body::error || (next == Body::list && rowsChanged)) {
        body_ = next;
        built_ = true;
        rebuildBody();
    }
    if (state.error != lastError_) {
        // Stored before the toast and clearError(), since clearing changes the state and can lead
        // back here through the listener. Once the error is cleared, lastError_ is reset too, so
        // the same error can be announced again later.
        lastError_ = state.error;
        if (state.error && !state.contacts.isEmpty()) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *state.error),
                           {.isError = true});
            container_.read(archivedContactsProvider).clearError();
        }
    }
}

void ArchivedContactsSideSheet::rebuildBody() {
    const ArchivedContactsState& state = container_.read(archivedContactsProvider).state();
    const AppLocalizations& all = AppLocalizations::orEnglish(this);
    const ContactBookTexts& texts = all.contactBookTexts();
    // Rebuilding the list would otherwise jump to the top. The position is carried over from list
    // to list; after another body list_ is null and the new list starts at 0.
    int scroll = 0;
    if (list_) {
        scroll = list_->verticalScrollBar()->value();
    }
    if (bodyWidget_) {
        bodyHost_->removeWidget(bodyWidget_);
        bodyWidget_->hide();
        // The rebuild may have been set off by a button inside this very body, such as restore or
        // retry, so deletion waits for the event loop while hide() removes it from view now.
        bodyWidget_->deleteLater();
    }
    // The old list still exists until its deferred deletion; clearing the pointer keeps
    // restoreButtonOf() and list() from returning parts of it.
    list_ = nullptr;
    shown_.reset();
    switch (body_) {
    case Body::loading:
        bodyWidget_ = AppLoadingIndicator::centered(35, this);
        break;
    case Body::disconnected:
        // The search is read when retry is pressed, not when the view is built, so it repeats the
        // search stored at that moment.
        bodyWidget_ = new DisconnectedView(
            [this] { reload(container_.read(archivedContactsProvider).state().search); }, false,
            this);
        break;
    case Body::error:
    case Body::empty: {
        auto* label = new QLabel(body_ == Body::empty ? texts.cb_no_archived()
                                                      : AppLocalizationsExt::resolve_api_error(
                                                            all, state.error.value_or(QString())),
                                 this);
        label->setObjectName(QStringLiteral("archivedMessage"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        bodyWidget_ = label;
        break;
    }
    case Body::list: {
        // Records what these rows show. A field that affects the rows has to be stored here and
        // compared in refresh(), or its changes will not appear.
        shown_ = std::make_unique<QList<Contact>>(state.contacts);
        shownRestoring_ = state.restoringId;
        shownPaging_ = state.pagingError;
        shownLoadingMore_ = state.isLoadingMore;
        list_ = new QScrollArea(this);
        list_->setObjectName(QStringLiteral("archivedList"));
        list_->setFrameShape(QFrame::NoFrame);
        list_->setWidgetResizable(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* rows = new QWidget(list_);
        auto* rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(16, 0, 16, 16);
        rowsColumn->setSpacing(0);
        const QColor divider = appColors(this).divider;
        for (const Contact& contact : state.contacts) {
            auto* row = new QWidget(rows);
            row->setObjectName(QStringLiteral("archivedRow"));
            row->setAccessibleName(contact.displayName());
            row->setFixedHeight(64);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            line->addWidget(new ContactAvatar(container_, contact, 40, 16, row));
            line->addWidget(new ContactLabels(contact, 500, row), 1);
            // The row being restored shows an indicator in place of its button, so it cannot be
            // tapped again meanwhile.
            if (state.restoringId == contact.id) {
                line->addWidget(new AppLoadingIndicator(20, 2, QColor(), row));
            } else if (mayRestore(contact)) {
                auto* restoreButton = new InkIconButton(
                    QStringLiteral("assets/svgs/arrow_loop_icon.svg"), texts.cb_restore(), row);
                restoreButton->setObjectName(QStringLiteral("archivedRestore"));
                restoreButton->setProperty("contactId", contact.id);
                restoreButton->setIconSize(20);
                restoreButton->setCircular(true);
                restoreButton->setIconColor(appColors(this).accent);
                // The contact is captured by value because the list in the state can be replaced
                // while the button exists.
                restoreButton->setOnTap([this, contact] {
                    QCoro::Task<void> restoring = restore(contact);
                    Q_UNUSED(restoring);
                });
                line->addWidget(restoreButton);
            }
            rowsColumn->addWidget(row);
            auto* rule = new QWidget(rows);
            rule->setFixedHeight(1);
            rule->setStyleSheet(
                QStringLiteral("background: %1;").arg(divider.name(QColor::HexArgb)));
            rowsColumn->addWidget(rule);
        }
        // The footer shows either the indicator or the paging error with its retry button; the
        // loaded rows above stay usable in both cases.
        if (state.isLoadingMore) {
            rowsColumn->addSpacing(12);
            rowsColumn->addWidget(new AppLoadingIndicator(20, 2, QColor(), rows), 0,
                                  Qt::AlignHCenter);
        } else if (state.pagingError) {
            auto* message =
                new QLabel(AppLocalizationsExt::resolve_api_error(all, *state.pagingError), rows);
            message->setObjectName(QStringLiteral("archivedFooterMessage"));
            message->setAlignment(Qt::AlignCenter);
            message->setWordWrap(true);
            rowsColumn->addSpacing(12);
            rowsColumn->addWidget(message);
            auto* retry = new CommonButton(texts.cb_retry(), rows);
            retry->setObjectName(QStringLiteral("archivedFooterRetry"));
            retry->setButtonWidth(120);
            retry->setButtonHeight(34);
            retry->setOnPressed([this] {
                QCoro::Task<void> loading = container_.read(archivedContactsProvider).loadMore();
                Q_UNUSED(loading);
            });
            rowsColumn->addWidget(retry, 0, Qt::AlignHCenter);
        }
        // Takes up the spare height so that a few rows stay at the top instead of spreading out.
        rowsColumn->addStretch(1);
        list_->setWidget(rows);
        connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            // With a maximum of 1000, the next page is requested from value 840 on. The list_
            // check covers a scroll change that arrives while no list is set.
            if (list_ && value >= list_->verticalScrollBar()->maximum() - kArchivedNearEnd) {
                QCoro::Task<void> loading = container_.read(archivedContactsProvider).loadMore();
                Q_UNUSED(loading);
            }
        });
        bodyWidget_ = list_;
        // The new scroll bar has no usable range until the rows are laid out, and setValue()
        // clamps to the range, so setting the position now would lose it. A position beyond the
        // new end lands on the last valid value.
        QTimer::singleShot(0, list_,
                           [bar = QPointer<QScrollBar>(list_->verticalScrollBar()), scroll] {
                               if (bar) {
                                   bar->setValue(scroll);
                               }
                           });
        break;
    }
    }
    // Each case above sets bodyWidget_, so the layout holds exactly one body after the old one was
    // removed.
    bodyHost_->addWidget(bodyWidget_, 1);
}

// The contact is taken by value because the coroutine outlives the tap that started it. The sheet
// can close during either wait, so self is checked after each one before members are used.
QCoro::Task<void> ArchivedContactsSideSheet::restore(Contact contact) {
    const QPointer<ArchivedContactsSideSheet> self(this);
    const AppLocalizations& all = AppLocalizations::orEnglish(this);
    const ContactBookTexts& texts = all.contactBookTexts();
    // Copied before the first wait, so the toast text does not depend on a lookup through the
    // widget later.
    const QString done = texts.cb_restored();
    CommonConfirmDialogOptions options{.title = texts.cb_restore_title(),
                                       .message = texts.cb_restore_message(),
                                       .confirmText = texts.cb_restore(),
                                       .cancelText = all.cancel()};
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    if (!confirmed || self.isNull()) {
        co_return;
    }
    ProviderContainer& container = container_;
    QCoro::Task<std::optional<Contact>> restoring =
        container.read(archivedContactsProvider).restoreContact(std::move(contact));
    const std::optional<Contact> restored = co_await restoring;
    // An empty result means nothing was restored, so the contact book is left alone and no success
    // toast appears.
    if (!restored || self.isNull()) {
        co_return;
    }
    // Passes on the contact returned by the restore rather than the archived copy the row was
    // built with.
    container.read(contactBookProvider).restoreContact(*restored);
    AppToast::show(done, {.isSuccess = true});
}
