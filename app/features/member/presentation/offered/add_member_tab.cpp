/*
 * Lists the company's active members as invitees for a conversation and sends the invitations.
 * Providers hold the state: the shared search text selects a paged member list, and a change in
 * the list, the viewer's rights or a running invitation leads to rebuild, which derives the
 * widgets from the current values. A tap on a row starts the invite coroutine, which marks the
 * member in a shared provider, asks for confirmation or a role, sends, and then refreshes the
 * affected lists. Reaching the end of the rows asks for the next page.
 */
#include "features/member/presentation/offered/add_member_tab.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "features/member/presentation/providers/invite_member_notifier.h"
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "features/member/presentation/widgets/member_sheet_rows_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Distance from the end of the scroll range, in scroll bar units, at which the next page is
// requested.
constexpr int kAddMemberLoadMoreDistance = 200;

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
        applyTextStyle(label, appTextTheme(label).labelLarge);
        row->addWidget(label, 1);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is drawn one pixel inside the widget so that its stroke is not cut off at
        // the edges.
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

// Centres the child between two stretches; adding it to the layout also gives it the box as
// parent, so callers may pass a widget without one.
QWidget* addMemberCentred(QWidget* child, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(child, 0, Qt::AlignCenter);
    layout->addStretch();
    return box;
}

} // namespace

// Holds the id of the member being invited, or nothing when no invitation runs. It lives in the
// container and not in a tab, so all tabs on that container share the same limit of one invitation
// at a time.
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    invitingMemberIdProvider({.name = "invitingMemberId"});

// Runs one invitation from tap to toast. The id is taken by value because the coroutine is
// suspended while dialogs and requests are open, and a reference to the caller's string could be
// gone by then.
QCoro::Task<void> AddMemberTab::invite(QString memberId) {
    // The container outlives the tab: the id is cleared through it even after the tab went.
    ProviderContainer& container = container_;
    const auto found =
        std::find_if(members_.cbegin(), members_.cend(),
                     [&memberId](const CompanyMember& m) { return m.id == memberId; });
    // Ends quietly when the id is no longer in the rows last built, or when another invitation
    // holds the shared slot.
    if (found == members_.cend() || container.read(invitingMemberIdProvider).state()) {
        co_return;
    }
    // Copied before the id is set: setting it notifies this tab's listener, whose rebuild replaces
    // members_ and would leave the iterator dangling.
    const CompanyMember member = *found;
    container.read(invitingMemberIdProvider).set(member.id);
    // Frees the slot on every way out, including a cancelled dialog or a closed tab. Without it
    // each later tap would stop at the check above.
    struct ClearInviting {
        ProviderContainer& container;
        ~ClearInviting() { container.read(invitingMemberIdProvider).set(std::nullopt); }
    } clearInviting{container};
    // The tab can be destroyed during any wait below, so self is tested after each dialog and
    // again before the toast. What the request needs is kept in locals for the same reason.
    QPointer<AddMemberTab> self(this);
    const QString slug = slug_;
    const QString email = member.email.value_or(QString());
    // Read once and used for both the dialog and the request. chosenRole is therefore filled
    // whenever the inside branch below dereferences it, even if the provider's value changes in
    // between.
    const bool external = container.read(isCurrentUserExternalProvider(slug));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    std::optional<QString> chosenRole;
    if (external) {
        CommonConfirmDialogOptions options;
        options.title = texts.memberTexts().invite_confirm_title();
        options.message = texts.memberTexts().invite_confirm_external_message(member.name);
        options.confirmText = texts.invite_action();
        options.cancelText = texts.back();
        QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
        const bool confirmed = co_await asking;
        if (!confirmed || !self) {
            co_return;
        }
    } else {
        ConversationRolePickerOptions options;
        options.title = texts.memberTexts().invite_confirm_title();
        const QString message = texts.memberTexts().invite_role_picker_message(member.name);
        options.description = [message](const std::optional<QString>&) { return message; };
        options.confirmLabel = texts.invite_action();
        options.initialRole = QStringLiteral("observer");
        QCoro::Task<std::optional<QString>> picking =
            ConversationRolePickerDialog::show(this, container, options);
        // Named first: GCC 12 mishandles a co_await whose value is passed to an assignment.
        std::optional<QString> picked = co_await picking;
        chosenRole = std::move(picked);
        // No value means the picker was left without a choice, and nothing is sent.
        if (!chosenRole || !self) {
            co_return;
        }
    }
    InviteMemberNotifier& invites = container.read(inviteMemberProvider);
    bool sent = false;
    if (external) {
        // An outside viewer picks no role, so only the conversation and the address are sent.
        QCoro::Task<bool> inviting = invites.inviteExternalMember(slug, email);
        sent = co_await inviting;
    } else {
        // The member's own role id travels as the position, apart from the conversation role just
        // picked; a member without a role sends none.
        const std::optional<QString> position =
            member.role ? std::optional<QString>(member.role->id) : std::nullopt;
        QCoro::Task<bool> inviting =
            invites.inviteMember(*chosenRole, slug, email, position, member.id);
        sent = co_await inviting;
    }
    // The messages are copied before resetForm clears the shared form state. The reset comes
    // before the check on self, so a closed tab leaves no old result behind in the notifier.
    const std::optional<QString> success = invites.state().successMessage;
    const std::optional<QString> error = invites.state().error;
    invites.resetForm();
    if (!self) {
        co_return;
    }
    const AppLocalizations& shown = AppLocalizations::orEnglish(self);
    if (sent) {
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(
                shown, success.value_or(QString::fromLatin1(InviteMemberNotifier::sentKey))),
            AppToast::Options{.isSuccess = true});
        // Given without a key, so the member lists of other searches are read again as well, not
        // just the one on screen.
        container.invalidate(companyMembersListProvider);
        invalidateConversationRoster(container, slug);
        if (external) {
            container.invalidate(externalInvitationsProvider(slug));
        }
        co_return;
    }
    // A missing or empty error falls back to the general failure text, so the toast is not blank.
    AppToast::show(error && !error->isEmpty()
                       ? AppLocalizationsExt::resolve_api_error(shown, *error)
                       : shown.memberTexts().failed_to_invite(),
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
    rowsView_ = new MemberSheetRowsView(container_.read(imageCacheProvider), this);
    rowsView_->setObjectName(QStringLiteral("addMemberRows"));
    QPointer<AddMemberTab> self(this);
    // The row only reports its id; invite looks the member up itself. The dropped task keeps
    // running, and its progress shows through the providers listened to below.
    rowsView_->setOnHit([self](const MemberSheetRow& row, MemberSheetRow::Hit hit) {
        if (self && hit == MemberSheetRow::Hit::invite) {
            QCoro::Task<void> inviting = self->invite(row.id);
            Q_UNUSED(inviting);
        }
    });
    layout_->addWidget(rowsView_, 1);
    connect(rowsView_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &AddMemberTab::onScrolled);
    // A new page or a resize changes the range without any scrolling, so the position is checked
    // again. With a maximum of 150 and a value of 0 the end is already within 200, and the next
    // page is requested without a scroll.
    connect(rowsView_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { onScrolled(rowsView_->verticalScrollBar()->value()); });

    container_.listen(memberSheetSearchProvider(slug_), this,
                      [this](const MemberSheetSearchState& state) {
                          // Only the debounced text selects a list; other changes of the search
                          // state are ignored, so typing does not start a request per key.
                          if (state.debounced != search_) {
                              search_ = state.debounced;
                              relisten();
                          }
                      });
    // Must be set before the relisten at the end, which builds its key from it.
    search_ = container_.read(memberSheetSearchProvider(slug_)).state().debounced;
    container_.listen(canManageConversationMembersProvider(slug_), this, [this] { rebuild(); });
    container_.listen(isCurrentUserExternalProvider(slug_), this, [this] { rebuild(); });
    container_.listen(hasPermissionProvider(QStringLiteral("invite_user")), this,
                      [this] { rebuild(); });
    // One row invites at a time: every row follows the running invitation.
    container_.listen(invitingMemberIdProvider, this, [this] { rebuild(); });
    container_.listen(inviteMemberProvider, this, [this] { rebuild(); });
    relisten();
}

AddMemberTab::~AddMemberTab() = default;

namespace {
// Builds the key that listening, reading and paging all use, so that they reach the same list. An
// empty search becomes no search at all: "" gives nullopt, while "an" is passed as it is.
CompanyMembersListKey addMemberKey(const QString& slug, const QString& search) {
    return CompanyMembersListKey{slug, std::nullopt,
                                 search.isEmpty() ? std::nullopt : std::optional<QString>(search),
                                 QStringLiteral("active")};
}
} // namespace

void AddMemberTab::relisten() {
    // The old key's list goes with its context; the new key starts from page 1.
    delete listContext_;
    // The subscription is tied to this object and not to the tab, so deleting it ends just this
    // one. Tied to the tab, the lists of earlier searches would stay subscribed.
    listContext_ = new QObject(this);
    container_.listen(companyMembersListProvider(addMemberKey(slug_, search_)), listContext_,
                      [this] { rebuild(); });
    // The listener reports later changes; this call shows the new key's present state right away.
    rebuild();
}

QAbstractScrollArea* AddMemberTab::scrollArea() const {
    return rowsView_;
}

// Brings the widgets in line with the providers and may run at any time, any number of times. The
// external tile and the paging spinner are kept while they still apply, the placeholder is made
// anew on each run, and the rows are compared before they are replaced.
void AddMemberTab::rebuild() {
    const CompanyMembersListState& list =
        container_.read(companyMembersListProvider(addMemberKey(slug_, search_))).state();
    // The tile needs all four: a conversation open to outside users, a viewer who manages it, who
    // is not an outside member, and who holds the permission to invite.
    const bool offerExternal =
        isExternal_ && container_.read(canManageConversationMembersProvider(slug_)) &&
        !container_.read(isCurrentUserExternalProvider(slug_)) &&
        container_.read(hasPermissionProvider(QStringLiteral("invite_user")));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);

    if (offerExternal && !externalTile_) {
        externalTile_ = new AddMemberExternalTile(
            texts.memberTexts().invite_external_member(),
            [this] {
                // Everything needed after closeHost_ is copied to locals first, since closing the
                // host may take this tab with it. The side sheet then opens on the navigator, if
                // that is still there.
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

    delete placeholder_;
    placeholder_ = nullptr;
    // Placeholders appear only for a list without items, so rows already loaded stay visible
    // during a reload or after an error. Loading goes before an error, and an error before the
    // empty view.
    if (list.items.isEmpty()) {
        if (list.isLoading) {
            placeholder_ = addMemberCentred(new AppLoadingIndicator(35, 3, QColor()), this);
            placeholder_->setObjectName(QStringLiteral("addMemberLoading"));
        } else if (list.error) {
            auto* failed = new QLabel(texts.memberTexts().member_list_failed_to_load());
            failed->setStyleSheet(QStringLiteral("color: #6B7280;"));
            placeholder_ = addMemberCentred(failed, this);
            placeholder_->setObjectName(QStringLiteral("addMemberFailed"));
        } else if (!offerExternal) {
            // With the external tile on screen the tab still offers something to do, so the empty
            // view is left out.
            placeholder_ = new MemberEmptyView(!search_.isEmpty(), std::nullopt, this);
        }
    }
    if (placeholder_) {
        layout_->addWidget(placeholder_, 1);
    }
    // Both take the stretching space of the layout, so the rows give way while a placeholder is
    // shown.
    rowsView_->setVisible(placeholder_ == nullptr);

    // These flags decide the invite button. A viewer who cannot manage gets none; a manager from
    // inside gets one even for a member without an address; an outside manager gets one only where
    // there is an address.
    const bool manage = container_.read(canManageConversationMembersProvider(slug_));
    const bool viewerExternal = container_.read(isCurrentUserExternalProvider(slug_));
    const std::optional<QString>& inviting = container_.read(invitingMemberIdProvider).state();
    const bool sending = container_.read(inviteMemberProvider).state().isLoading;
    // Kept so that invite can find the tapped member by the id its row carries.
    members_ = list.items;
    QList<MemberSheetRow> rows;
    rows.reserve(members_.size());
    for (qsizetype i = 0; i < members_.size(); ++i) {
        const CompanyMember& member = members_[i];
        MemberSheetRow row;
        row.kind = MemberSheetRow::Kind::invitee;
        row.title = member.name;
        row.subtitle = member.role ? member.role->name : QString();
        row.id = member.id;
        row.photo = member.profile.value_or(QString());
        row.initials = member.initials();
        // An outside viewer invites by address only.
        row.showInvite = manage && (!member.email.value_or(QString()).isEmpty() || !viewerExternal);
        // The id is set before the dialog opens, but sending starts only with the request. While
        // the dialog for member 7 is open, no row shows progress yet every button is inactive;
        // once the request runs, row 7 alone shows progress.
        row.inviting = sending && inviting == member.id;
        row.inviteActive = !inviting.has_value();
        row.source = int(i);
        rows.append(std::move(row));
    }
    // Many changes that lead here leave the rows as they were, such as one that affects only the
    // tile, so equal rows are not set again.
    if (rows != rowsView_->rows()) {
        rowsView_->setRows(std::move(rows));
    }

    // The first page has its own centred placeholder; this smaller spinner sits below the rows
    // while a further page loads.
    if (list.isLoadingMore && !loadingRow_) {
        loadingRow_ = new AppLoadingIndicator(20, 2, QColor(), this);
        loadingRow_->setObjectName(QStringLiteral("addMemberLoadingMore"));
        layout_->addWidget(loadingRow_, 0, Qt::AlignHCenter);
    } else if (!list.isLoadingMore && loadingRow_) {
        delete loadingRow_;
        loadingRow_ = nullptr;
    }
}

void AddMemberTab::onScrolled(int value) {
    QScrollBar* bar = rowsView_->verticalScrollBar();
    // A maximum of 0 means there is nothing to scroll, as with no rows, and asks for nothing. With
    // a maximum of 1000 a value of 799 returns here and 800 goes on to load.
    if (bar->maximum() <= 0 || value < bar->maximum() - kAddMemberLoadMoreDistance) {
        return;
    }
    // The key is built from the current search, so the page is added to the list on screen. No
    // record of earlier calls is kept here: each scroll step within the last stretch calls
    // loadMore again.
    QCoro::Task<void> loading =
        container_.read(companyMembersListProvider(addMemberKey(slug_, search_))).loadMore();
    Q_UNUSED(loading);
}
