/*
 * Builds the tab that adds company members to one conversation: a paged, searchable list of rows,
 * each with its own invite control, and a tile that leads to the external invitation sheet. The
 * debounced text of the shared sheet search picks the list key; relisten() moves the tab to that
 * key and rebuild() brings the widgets in line with the list state and the user's permissions. A
 * row's invite() marks its member in invitingMemberIdProvider, asks for a confirmation or a role,
 * sends through the shared InviteMemberNotifier, then resets that notifier and refreshes the
 * lists.
 */
#include "features/member/presentation/widgets/add_member_tab.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/pages/invite_member_stepper_side_sheet.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "features/member/presentation/providers/invite_member_notifier.h"
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/theme/app_fonts.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Distance in pixels from the bottom of the list at which the next page is requested.
constexpr int kAddMemberLoadMoreDistance = 200;
// Icon colour of the rows while an invitation is under way and they cannot be tapped.
constexpr QRgb kAddMemberIdleIcon = 0xFF9CA3AF;

// The dashed "Invite External Member" tile.
class AddMemberExternalTile : public QWidget {
public:
    AddMemberExternalTile(const QString& text, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("addMemberExternalTile"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/user_plus_icon.svg"), 18, 18,
                                     brandAccent(parent), this));
        auto* label = new QLabel(text, this);
        AppFonts::apply(*label, 14, QFont::Medium);
        row->addWidget(label, 1);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is drawn one pixel inside the widget, so its stroke is not cut off at the
        // edges.
        DottedBorderPainter::paintOutline(painter, QRectF(rect()).adjusted(1, 1, -1, -1),
                                          brandAccent(this), 1, 8, 5, 4);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
};

// Equal stretches above and below keep the child in the middle of whatever height the box gets.
QWidget* addMemberCentred(QWidget* child, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(child, 0, Qt::AlignCenter);
    layout->addStretch();
    return box;
}

} // namespace

// The member whose invitation is under way, shared by the rows so that only one runs at a time. It
// is set before the dialog opens and cleared when invite() ends, so it covers the time in which
// the notifier is not loading yet.
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    invitingMemberIdProvider({.name = "invitingMemberId"});

AddMemberTile::AddMemberTile(ProviderContainer& container, CompanyMember member, QString slug,
                             QWidget* parent)
    : QWidget(parent), container_(container), member_(std::move(member)), slug_(std::move(slug)) {
    setObjectName(QStringLiteral("addMemberTile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 12, 6);
    row->setSpacing(10);
    row->addWidget(new CommonCachedAvatar(container_, member_.profile.value_or(QString()), 18,
                                          member_.initials(), this));
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    auto* name = new QLabel(member_.name, this);
    name->setTextFormat(Qt::PlainText);
    AppFonts::apply(*name, 14, QFont::Medium);
    names->addWidget(name);
    if (member_.role && !member_.role->name.isEmpty()) {
        auto* position = new QLabel(member_.role->name, this);
        position->setTextFormat(Qt::PlainText);
        AppFonts::apply(*position, 12, QFont::Normal);
        position->setStyleSheet(QStringLiteral("color: #6B7280;"));
        names->addWidget(position);
    }
    row->addLayout(names, 1);
    control_ = new QWidget(this);
    auto* controlLayout = new QHBoxLayout(control_);
    controlLayout->setContentsMargins(0, 0, 0, 0);
    icon_ = new CommonInkWell(nullptr, {}, control_);
    icon_->setObjectName(QStringLiteral("addMemberInvite"));
    spinner_ = new AppLoadingIndicator(16, 2, QColor(), control_);
    controlLayout->addWidget(icon_);
    controlLayout->addWidget(spinner_);
    row->addWidget(control_);

    // The control depends on these four values, and a change in any of them redraws it.
    // Invitations of other rows matter too, as they switch this row's icon off.
    container_.listen(canManageConversationMembersProvider(slug_), this, [this] { refresh(); });
    container_.listen(isCurrentUserExternalProvider(slug_), this, [this] { refresh(); });
    container_.listen(invitingMemberIdProvider, this, [this] { refresh(); });
    container_.listen(inviteMemberProvider, this, [this] { refresh(); });
    refresh();
}

// True only for a control that is really on screen, since isVisible() also needs the parents to be
// shown. A row in a hidden tab therefore answers false even when it could be tapped.
bool AddMemberTile::isInviteActive() const {
    return control_->isVisible() && icon_->isVisible() && active_;
}

bool AddMemberTile::isInviting() const {
    // Asked relative to the control, so the answer holds even while the tile itself is not shown.
    return spinner_->isVisibleTo(control_);
}

void AddMemberTile::refresh() {
    const bool manage = container_.read(canManageConversationMembersProvider(slug_));
    const bool external = container_.read(isCurrentUserExternalProvider(slug_));
    const bool hasEmail = !member_.email.value_or(QString()).isEmpty();
    // An external user invites by address, so a member without an e-mail gets no control. Other
    // managers invite by member id and need no address.
    control_->setVisible(manage && (hasEmail || !external));
    const std::optional<QString>& inviting = container_.read(invitingMemberIdProvider).state();
    const bool loading = container_.read(inviteMemberProvider).state().isLoading;
    // Both conditions are needed. The id is already set while the dialog is open and nothing is
    // sent yet, and the notifier, which other screens share, may be loading for an invitation that
    // is not this row's.
    const bool mine = loading && inviting == member_.id;
    spinner_->setVisible(mine);
    icon_->setVisible(!mine);
    // A mark on any member, this one included, greys the icon and removes its tap handler until
    // the mark is cleared.
    active_ = !inviting.has_value();
    icon_->setChild(
        new CommonSvg(QStringLiteral("assets/svgs/user_plus_icon.svg"), 18, 18,
                      active_ ? brandAccent(this) : QColor::fromRgba(kAddMemberIdleIcon), icon_));
    if (active_) {
        icon_->setOnTap([this] {
            // The task starts at once and runs on after its handle is dropped, which lets a plain
            // callback start it.
            QCoro::Task<void> inviting = invite();
            Q_UNUSED(inviting);
        });
    } else {
        icon_->setOnTap({});
    }
}

QCoro::Task<void> AddMemberTile::invite() {
    // The container outlives the row: the id is cleared through it even after the row went.
    ProviderContainer& container = container_;
    // This check comes before the guard object below, so a refused second tap leaves the mark of
    // the running invitation alone.
    if (container.read(invitingMemberIdProvider).state()) {
        co_return;
    }
    container.read(invitingMemberIdProvider).set(member_.id);
    // Clears the mark on each way out from here on: a cancelled dialog, a row that went away,
    // success or failure. Without it the rows would stay inactive after an early return.
    struct ClearInviting {
        ProviderContainer& container;
        ~ClearInviting() { container.read(invitingMemberIdProvider).set(std::nullopt); }
    } clearInviting{container};
    // The row can be deleted during any await below, for example by a new search. What is needed
    // afterwards is therefore copied into locals, and `self` is checked before the widget is used.
    QPointer<AddMemberTile> self(this);
    const CompanyMember member = member_;
    const QString slug = slug_;
    const QString email = member.email.value_or(QString());
    // Read once, so that the request matches the dialog that was shown even if the user's status
    // changes meanwhile.
    const bool external = container.read(isCurrentUserExternalProvider(slug));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    std::optional<QString> chosenRole;
    if (external) {
        CommonConfirmDialogOptions options;
        options.title = texts.invite_confirm_title();
        options.message = texts.invite_confirm_external_message(member.name);
        options.confirmText = texts.invite_action();
        options.cancelText = texts.back();
        QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
        const bool confirmed = co_await asking;
        if (!confirmed || !self) {
            co_return;
        }
    } else {
        ConversationRolePickerOptions options;
        options.title = texts.invite_confirm_title();
        const QString message = texts.invite_role_picker_message(member.name);
        // The picker passes in the role being chosen, but the text is the same for each role; it
        // is captured by value.
        options.description = [message](const std::optional<QString>&) { return message; };
        options.confirmLabel = texts.invite_action();
        options.initialRole = QStringLiteral("observer");
        QCoro::Task<std::optional<QString>> picking =
            ConversationRolePickerDialog::show(this, container, options);
        chosenRole = co_await picking;
        // A cancelled picker yields no role. Past this point the role is set on this path, which
        // the dereference in the request relies on.
        if (!chosenRole || !self) {
            co_return;
        }
    }
    InviteMemberNotifier& invites = container.read(inviteMemberProvider);
    bool sent = false;
    if (external) {
        QCoro::Task<bool> inviting = invites.inviteExternalMember(slug, email);
        sent = co_await inviting;
    } else {
        // Two different roles travel with the request: the one picked for the conversation, and
        // the member's company position, if there is one.
        const std::optional<QString> position =
            member.role ? std::optional<QString>(member.role->id) : std::nullopt;
        QCoro::Task<bool> inviting =
            invites.inviteMember(*chosenRole, slug, email, position, member.id);
        sent = co_await inviting;
    }
    // Both messages are copied first because resetForm() clears them. The reset comes before the
    // check on the row, so the shared state is left empty for the next screen even when this row
    // is gone.
    const std::optional<QString> success = invites.state().successMessage;
    const std::optional<QString> error = invites.state().error;
    invites.resetForm();
    if (!self) {
        co_return;
    }
    const AppLocalizations& shown = AppLocalizations::orEnglish(self);
    if (sent) {
        // The server's message wins; the fixed key stands in when it sent none.
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(
                shown, success.value_or(QString::fromLatin1(InviteMemberNotifier::sentKey))),
            AppToast::Options{.isSuccess = true});
        // The member lists and the conversation's roster are fetched anew after a success. The
        // external invitations are refreshed only on the path that adds to them. From here on only
        // locals are used, not the row.
        container.invalidate(companyMembersListProvider);
        invalidateConversationRoster(container, slug);
        if (external) {
            container.invalidate(externalInvitationsProvider(slug));
        }
        co_return;
    }
    // A missing or empty error falls back to the general failure text, so the toast is never
    // blank.
    AppToast::show(error && !error->isEmpty()
                       ? AppLocalizationsExt::resolve_api_error(shown, *error)
                       : shown.failed_to_invite(),
                   AppToast::Options{.isError = true});
}

AddMemberTab::AddMemberTab(ProviderContainer& container, QString slug, bool isExternal,
                           std::function<void()> closeHost, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), isExternal_(isExternal),
      closeHost_(std::move(closeHost)) {
    setObjectName(QStringLiteral("addMemberTab"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll_);
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    rows_->addStretch();
    scroll_->setWidget(content);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &AddMemberTab::onScrolled);
    // Adding or removing rows changes the range without always moving the value, so the position
    // is checked again here and not only on scrolling.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { onScrolled(scroll_->verticalScrollBar()->value()); });

    container_.listen(memberSheetSearchProvider(slug_), this,
                      [this](const MemberSheetSearchState& state) {
                          // The search state also changes with every typed character; only a new
                          // debounced text is worth a new list.
                          if (state.debounced != search_) {
                              search_ = state.debounced;
                              relisten();
                          }
                      });
    // The search is shared per slug and may already hold a text, so the first list has to start
    // from it.
    search_ = container_.read(memberSheetSearchProvider(slug_)).state().debounced;
    container_.listen(canManageConversationMembersProvider(slug_), this, [this] { rebuild(); });
    container_.listen(isCurrentUserExternalProvider(slug_), this, [this] { rebuild(); });
    container_.listen(hasPermissionProvider(QStringLiteral("invite_user")), this,
                      [this] { rebuild(); });
    relisten();
}

AddMemberTab::~AddMemberTab() = default;

namespace {
// An empty search becomes no search, so both give the same key and share one list. Listening,
// reading and loading more all build their key here; with differing keys the tab would watch one
// list and show another.
CompanyMembersListKey addMemberKey(const QString& slug, const QString& search) {
    return CompanyMembersListKey{slug, std::nullopt,
                                 search.isEmpty() ? std::nullopt : std::optional<QString>(search),
                                 QStringLiteral("active")};
}
} // namespace

void AddMemberTab::relisten() {
    // The old key's list goes with its context; the new key starts from page 1.
    delete listContext_;
    listContext_ = new QObject(this);
    container_.listen(companyMembersListProvider(addMemberKey(slug_, search_)), listContext_,
                      [this] { rebuild(); });
    // Rows of the old search are dropped at once, and rebuild() fills the list from the new key's
    // state.
    for (const QPointer<AddMemberTile>& tile : tiles_) {
        delete tile.data();
    }
    tiles_.clear();
    rebuild();
}

// Skips rows that were deleted elsewhere, whose pointers have turned null.
QList<AddMemberTile*> AddMemberTab::tiles() const {
    QList<AddMemberTile*> shown;
    for (const QPointer<AddMemberTile>& tile : tiles_) {
        if (tile) {
            shown << tile.data();
        }
    }
    return shown;
}

void AddMemberTab::rebuild() {
    const CompanyMembersListState& list =
        container_.read(companyMembersListProvider(addMemberKey(slug_, search_))).state();
    // The tile needs four things: a tab opened for a conversation with external members allowed,
    // the right to manage its members, a user who is not external, and the invite permission. Each
    // permission change calls rebuild() again, so the tile comes and goes with them.
    const bool offerExternal =
        isExternal_ && container_.read(canManageConversationMembersProvider(slug_)) &&
        !container_.read(isCurrentUserExternalProvider(slug_)) &&
        container_.read(hasPermissionProvider(QStringLiteral("invite_user")));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);

    if (offerExternal && !externalTile_) {
        externalTile_ = new AddMemberExternalTile(
            texts.invite_external_member(),
            [this] {
                // Closing the host can destroy this tab and with it the running callback. The
                // navigator, container and slug are therefore taken into locals first, and the
                // sheet opens only if the navigator still exists.
                QPointer<QWidget> host = Navigator::of(this);
                ProviderContainer& container = container_;
                const QString slug = slug_;
                if (closeHost_) {
                    closeHost_();
                }
                if (host) {
                    QCoro::Task<void> opening =
                        InviteMemberStepperSideSheet::show(host, container, slug, true);
                    Q_UNUSED(opening);
                }
            },
            this);
        layout_->insertWidget(0, externalTile_);
    } else if (!offerExternal && externalTile_) {
        delete externalTile_;
        externalTile_ = nullptr;
    }

    // The placeholder is made anew on each rebuild, as its kind may have changed between loading,
    // failed and empty.
    delete placeholder_;
    placeholder_ = nullptr;
    if (list.items.isEmpty()) {
        if (list.isLoading) {
            placeholder_ = addMemberCentred(new AppLoadingIndicator(35, 3, QColor()), this);
            placeholder_->setObjectName(QStringLiteral("addMemberLoading"));
        } else if (list.error) {
            auto* failed = new QLabel(texts.member_list_failed_to_load());
            failed->setStyleSheet(QStringLiteral("color: #6B7280;"));
            placeholder_ = addMemberCentred(failed, this);
            placeholder_->setObjectName(QStringLiteral("addMemberFailed"));
        } else if (!offerExternal) {
            placeholder_ = new MemberEmptyView(!search_.isEmpty(), std::nullopt, this);
        }
    }
    if (placeholder_) {
        layout_->addWidget(placeholder_, 1);
    }
    scroll_->setVisible(placeholder_ == nullptr);
    if (!placeholder_) {
        // The constructor leaves the scroll area out of the layout, so it enters here. Adding it
        // again puts it last, below the external tile, with the stretch that fills the tab.
        layout_->removeWidget(scroll_);
        layout_->addWidget(scroll_, 1);
    }

    // Rows already shown stay (a next page only appends); anything else starts over.
    QList<AddMemberTile*> shown = tiles();
    // Rows a, b against items a, b, c keep both and add only c. Against b, c the first id differs,
    // and against a alone there are too many rows; in both cases the rows are deleted and built
    // again.
    bool samePrefix = shown.size() <= list.items.size();
    for (int i = 0; samePrefix && i < shown.size(); ++i) {
        samePrefix = shown[i]->member().id == list.items[i].id;
    }
    if (!samePrefix) {
        for (AddMemberTile* tile : shown) {
            delete tile;
        }
        tiles_.clear();
        shown.clear();
    }
    for (qsizetype i = shown.size(); i < list.items.size(); ++i) {
        auto* tile = new AddMemberTile(container_, list.items[i], slug_, rows_->parentWidget());
        // The last item of the layout is the stretch, so inserting at count - 1 puts the row just
        // above it.
        rows_->insertWidget(rows_->count() - 1, tile);
        tiles_.append(tile);
    }
    if (list.isLoadingMore && !loadingRow_) {
        loadingRow_ = new AppLoadingIndicator(20, 2, QColor(), rows_->parentWidget());
        loadingRow_->setObjectName(QStringLiteral("addMemberLoadingMore"));
        rows_->insertWidget(rows_->count() - 1, loadingRow_, 0, Qt::AlignHCenter);
    } else if (!list.isLoadingMore && loadingRow_) {
        delete loadingRow_;
        loadingRow_ = nullptr;
    } else if (loadingRow_) {
        // A row added while the spinner is shown lands below it: a, b, spinner, c, stretch. Taking
        // the spinner out and inserting it before the stretch gives a, b, c, spinner, stretch.
        rows_->removeWidget(loadingRow_);
        rows_->insertWidget(rows_->count() - 1, loadingRow_, 0, Qt::AlignHCenter);
    }
}

void AddMemberTab::onScrolled(int value) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    // With a maximum of 1000 the next page is requested from 800 on. A maximum of 0 means there is
    // nothing to scroll, as before the first rows are laid out, and requests nothing.
    if (bar->maximum() <= 0 || value < bar->maximum() - kAddMemberLoadMoreDistance) {
        return;
    }
    // Loads into the list that rebuild() is listening to, so the new rows arrive through its state
    // and the task need not be awaited.
    QCoro::Task<void> loading =
        container_.read(companyMembersListProvider(addMemberKey(slug_, search_))).loadMore();
    Q_UNUSED(loading);
}
