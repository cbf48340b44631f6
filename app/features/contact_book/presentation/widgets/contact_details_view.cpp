/*
 * Shows one contact in full, with its actions: edit, archive, chat and invite. Changes in the
 * providers or permissions all lead to refresh, which takes a snapshot through look() and rebuilds
 * only if it differs from `shown_`. The builders read `shown_`, not the providers, so it has to be
 * stored before rebuild runs. A rebuild replaces the whole body, and with it the buttons the view
 * points to. The actions that open something else first close the view's route, except on desktop,
 * where the view stays in place.
 */
#include "features/contact_book/presentation/widgets/contact_details_view.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_avatar.h"
#include "features/contact_book/presentation/widgets/contact_chat_opener.h"
#include "features/contact_book/presentation/widgets/contact_form_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_pending_pill.h"
#include "features/contact_book/presentation/widgets/contact_profile_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kDetailsArchiveLight = 0xFFC60D0D;
constexpr QRgb kDetailsArchiveDark = 0xFFEF4444;
constexpr QRgb kDetailsDanger = 0xFFEF4444;
const QString kManageSharedContact = QStringLiteral("manage_shared_contact");

// The result points into `list` itself and is good only as long as that list is alive and
// unchanged. It is null when no id matches.
const Contact* findById(const QList<Contact>& list, const QString& id) {
    for (const Contact& contact : list) {
        if (contact.id == id) {
            return &contact;
        }
    }
    return nullptr;
}

QWidget* detailsDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // HexArgb keeps the colour's alpha, which the default name() would drop.
    line->setStyleSheet(
        QStringLiteral("background: %1;").arg(appColors(parent).divider.name(QColor::HexArgb)));
    return line;
}

QLabel* detailsText(const QString& text, int size, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, AppTextStyle{size, weight, 1.0});
    return label;
}

} // namespace

ContactDetailsView::ContactDetailsView(ProviderContainer& container, Contact contact,
                                       bool isDesktop, QWidget* parent)
    : QWidget(parent), container_(container), contact_(std::move(contact)), isDesktop_(isDesktop),
      column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("contactDetailsView"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Whether a shared contact can be edited depends on a permission, so a change there has to
    // refresh the view like a change of data.
    permissions_ = std::make_unique<PermissionWidgetRef>(container_, this, [this] { refresh(); });
    container_.listen(contactBookProvider, this, [this] { refresh(); });
    // Keyed by the id the view was opened with. `contact_` holds that first contact, and look()
    // searches the lists for its current version.
    container_.listen(contactSourceProvider(contact_.id), this, [this] { refresh(); });
    // The member rows reach the view through the active list, which holds them only on their
    // tab: the view never keeps the member book alive by itself.
    container_.listen(activeContactListProvider, this, [this] { refresh(); });
    // Builds the first body; the listeners above only react to later changes.
    refresh();
}

// Defined here, where PermissionWidgetRef is a complete type, as the unique_ptr needs in order to
// delete it.
ContactDetailsView::~ContactDetailsView() = default;

// Collects into one comparable value what the body depends on, without touching any widget. A new
// element that relies on other data needs a field here, or refresh will see no difference and
// leave the old body standing.
ContactDetailsView::Look ContactDetailsView::look() const {
    Look look;
    look.fromDirectory =
        container_.read(contactSourceProvider(contact_.id)) == ContactSource::companyDirectory;
    const ContactBookState& book = container_.read(contactBookProvider).state();
    const Contact* live = nullptr;
    // When the active list is showing other rows, a directory member is not found there and `live`
    // stays null.
    if (look.fromDirectory) {
        live = findById(container_.read(activeContactListProvider), contact_.id);
    } else {
        live = findById(book.contacts, contact_.id);
    }
    // A row gone from the lists keeps showing the contact the view was opened with.
    look.live = live ? *live : contact_;
    // This flag belongs to the book and not to the contact, so the buttons are locked during
    // whatever archiving the book reports.
    look.archiving = book.isArchiving;
    const Contact& shown = look.live;
    // A private contact the user can manage is editable straight away; one shared with the company
    // also needs the permission. Contacts from the directory skip this block.
    if (!look.fromDirectory && shown.canManage) {
        look.canEdit =
            !shown.sharedWithCompany || permissions_->hasPermission(kManageSharedContact);
    }
    // Archiving is allowed only where editing is, so rebuild can place the archive button inside
    // the block for editable contacts.
    look.canArchive = look.canEdit && !shown.isInternalUser;
    // A pending invitation rules chat out whatever the source. An own contact needs an existing
    // chat, so `accountNoChat` offers no chat button, while for a directory member the provider
    // decides by id and role.
    if (shown.status == ContactStatus::invitationPending) {
        look.showChat = false;
    } else if (!look.fromDirectory) {
        look.showChat = shown.status == ContactStatus::accountChatted;
    } else {
        look.showChat = container_.read(canChatWithCompanyMemberProvider(
            MemberChatKey{.memberId = shown.id, .memberSystemRole = shown.systemType}));
    }
    return look;
}

void ContactDetailsView::refresh() {
    const Look next = look();
    // A rebuild loses the scroll position and any selected text, so equal snapshots are skipped.
    // `built_` lets the first call through even if the snapshot equals the initial `shown_`.
    if (built_ && next == shown_) {
        return;
    }
    shown_ = next;
    built_ = true;
    rebuild();
}

// Reads the texts back from the built labels. They are found by the object name set in
// buildInfoRows, so renaming it there would leave this list empty; the lines of the contact type
// have another name and stay out.
QStringList ContactDetailsView::infoLines() const {
    QStringList lines;
    for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("contactInfoLine"))) {
        lines << label->text();
    }
    return lines;
}

// Returns a widget even when the contact has no username, phone or email; the caller then gets one
// without labels and has to check for that.
QWidget* ContactDetailsView::buildInfoRows(QWidget* parent) {
    const Contact& shown = shown_.live;
    const AppSemanticColors& colors = appColors(this);
    auto* rows = new QWidget(parent);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(isDesktop_ ? 8 : 6);
    const int size = isDesktop_ ? 16 : 13;
    const auto add = [&](const QString& icon, const QString& text, bool selectable,
                         bool ownColours) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new CommonSvg(icon, 18, 18, ownColours ? QColor() : colors.accent, rows));
        auto* label = new ElidedLabel(text, rows);
        label->setObjectName(QStringLiteral("contactInfoLine"));
        // Left to itself, QLabel guesses whether a text is markup, and a value such as <b>x</b>
        // would lose its tags.
        label->setTextFormat(Qt::PlainText);
        applyTextStyle(label, AppTextStyle{size, 400, 1.0});
        if (selectable) {
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setContextMenuPolicy(Qt::DefaultContextMenu);
        }
        row->addWidget(label, 1);
        column->addLayout(row);
    };
    if (!shown.username.isEmpty()) {
        // The desktop icon keeps its own colours, so the last argument is true only there; the
        // other one is tinted with the accent.
        add(isDesktop_ ? QStringLiteral("assets/svgs/social_id_brand_icon.svg")
                       : QStringLiteral("assets/svgs/at_sign_icon.svg"),
            QStringLiteral("@") + shown.username, false, isDesktop_);
    }
    if (!shown.phone.isEmpty()) {
        add(QStringLiteral("assets/svgs/phone_icon.svg"), shown.phone, true, false);
    }
    for (const QString& phone : shown.secondaryPhones) {
        add(QStringLiteral("assets/svgs/phone_icon.svg"), phone, true, false);
    }
    if (!shown.email.isEmpty()) {
        add(QStringLiteral("assets/svgs/email_icon.svg"), shown.email, true, false);
    }
    return rows;
}

// Gives at most one element to stand beside the name: the pill before the invite button, and that
// before the chat button. Null means there is nothing to show. In the mobile layout chat is left
// out here, because rebuild puts that button beside the info rows.
QWidget* ContactDetailsView::buildGlyph(QWidget* parent, bool mobile) {
    const Contact& shown = shown_.live;
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    if (shown.status == ContactStatus::invitationPending) {
        return new ContactPendingPill(parent);
    }
    // With pending contacts gone, both branches accept `noAccount` and `accountNoChat`, but only
    // the desktop one also looks at the source. A directory member with `accountNoChat` therefore
    // gets the invite button on mobile and goes on to the chat check on desktop.
    const bool invitable =
        mobile ? (shown.status == ContactStatus::noAccount ||
                  shown.status == ContactStatus::accountNoChat)
               : (!shown_.fromDirectory && shown.status != ContactStatus::accountChatted);
    if (invitable) {
        auto* invite = new InkIconButton(QStringLiteral("assets/svgs/user_plus_icon.svg"),
                                         texts.cb_invite(), parent);
        invite->setObjectName(QStringLiteral("contactDetailsInvite"));
        invite->setIconSize(24);
        invite->setCircular(true);
        invite->setOnTap([this] { openInviteSheet(); });
        invite_ = invite;
        return invite;
    }
    if (!mobile && shown_.showChat) {
        auto* chat = new InkIconButton(QStringLiteral("assets/svgs/chat_bubble_icon.svg"),
                                       texts.cb_chat(), parent);
        chat->setObjectName(QStringLiteral("contactDetailsChat"));
        chat->setIconSize(24);
        chat->setCircular(true);
        chat->setIconColor(appColors(this).accent);
        chat->setOnTap([this] { onOpenChat(); });
        chat_ = chat;
        return chat;
    }
    return nullptr;
}

QWidget* ContactDetailsView::buildContactType(QWidget* parent) {
    const Contact& shown = shown_.live;
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    const AppSemanticColors& colors = appColors(this);
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(isDesktop_ ? 12 : 8);
    column->addWidget(detailsText(texts.cb_contact_type(), isDesktop_ ? 18 : 14, 700, section));
    const auto add = [&](const QString& icon, const QString& text) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new CommonSvg(icon, 18, 18, colors.accent, section));
        auto* label = new ElidedLabel(text, section);
        label->setObjectName(QStringLiteral("contactTypeLine"));
        label->setTextFormat(Qt::PlainText);
        applyTextStyle(label, AppTextStyle{isDesktop_ ? 16 : 13, 400, 1.0});
        row->addWidget(label, 1);
        column->addLayout(row);
    };
    // An internal user gets a single line. Others get two: who can see the contact, and the
    // company.
    if (!shown.isInternalUser) {
        if (shown.sharedWithCompany) {
            add(QStringLiteral("assets/svgs/connection_icon.svg"), texts.cb_share_with_company());
        } else {
            add(QStringLiteral("assets/svgs/padlock_icon.svg"), texts.cb_only_me());
        }
        // A missing name and one of spaces only both end up empty and show the text for an
        // individual.
        const QString company = shown.companyName.value_or(QString()).trimmed();
        add(QStringLiteral("assets/svgs/briefcase_person_icon.svg"),
            company.isEmpty() ? texts.cb_individual_member() : company);
    } else {
        add(QStringLiteral("assets/svgs/briefcase_icon.svg"), texts.contact_book_company_member());
    }
    return section;
}

QWidget* ContactDetailsView::buildBusinessCard(QWidget* parent) {
    const std::optional<Attachment>& card = shown_.live.businessCard;
    if (!card) {
        return nullptr;
    }
    const QString resized = card->fileResizeUrl.value_or(QString());
    // The resized picture is preferred. If both addresses are empty, only the coloured surface is
    // shown.
    const QString path = !resized.isEmpty() ? resized : card->fileUrl;
    constexpr int width = 204;
    // Multiplied before dividing, because 115 / 189 in integers is 0: 204 * 115 = 23460, and / 189
    // gives 124.
    constexpr int height = width * 115 / 189;
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("contactBusinessCard"));
    // The extra 20 px make room for the share button, which starts at 204 - 14 = 190 and ends at
    // 190 + 34 = 224, the frame's full width.
    frame->setFixedSize(width + 20, height);
    auto* surface = new QWidget(frame);
    surface->setGeometry(0, 0, width, height);
    surface->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;")
            .arg(ThemeController::themeOf(this).colorScheme.surfaceContainerLow().name(
                QColor::HexArgb)));
    if (!path.isEmpty()) {
        // A server address: through the picture cache, never a file of this machine.
        auto* image = new CommonCachedImage(container_, path, frame);
        image->setObjectName(QStringLiteral("contactBusinessCardImage"));
        image->setGeometry(0, 0, width, height);
        image->setFit(CommonSvgFit::cover);
        image->setDecodeWidth(800);
        image->setBorderRadius(CornerRadii::all(8));
    }
    // Created after the surface and the picture, so it is stacked above them where they overlap.
    auto* share = new InkIconButton(QStringLiteral("assets/svgs/share_icon.svg"), frame);
    share->setObjectName(QStringLiteral("contactBusinessCardShare"));
    share->setIconSize(18);
    share->setCircular(true);
    share->setGeometry(width - 14, (height - 34) / 2, 34, 34);
    share->setOnTap([this] {
        AppToast::show(AppLocalizations::orEnglish(this).contactBookTexts().cb_coming_soon(),
                       {.isSuccess = true});
    });
    return frame;
}

void ContactDetailsView::rebuild() {
    // The old body is deleted later, not at once, because a change can arrive while one of its own
    // buttons is still running its handler. Until then it remains a child of the view, so it is
    // hidden and taken out of the layout.
    if (body_) {
        column_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    // These point at buttons of the old body, and not every rebuild creates all four; without the
    // reset one could be left pointing at a deleted widget.
    edit_ = nullptr;
    archive_ = nullptr;
    chat_ = nullptr;
    invite_ = nullptr;
    const Contact& shown = shown_.live;
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);

    body_ = new QWidget(this);
    auto* outer = new QVBoxLayout(body_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    // Over the sheet's or the panel's own background.
    content->setObjectName(QStringLiteral("contactDetailsContent"));
    // The id selector limits the rule to this widget; a bare background rule would pass on to the
    // children as well.
    content->setStyleSheet(QStringLiteral("#contactDetailsContent { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    // Also used for the button bar below, so that the buttons line up with the content.
    const int side = isDesktop_ ? 20 : 16;
    column->setContentsMargins(side, isDesktop_ ? 16 : 8, side, 16);
    column->setSpacing(16);

    // Created under `content`, but moved to the card when its row joins the card's layout.
    auto* name = new ElidedLabel(shown.displayName(), content);
    name->setObjectName(QStringLiteral("contactDetailsName"));
    name->setTextFormat(Qt::PlainText);
    applyTextStyle(name, AppTextStyle{isDesktop_ ? 24 : 18, 700, 1.0});

    if (isDesktop_) {
        auto* card = new QWidget(content);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(20);
        row->addWidget(new ContactAvatar(container_, shown, 158, 44, card), 0, Qt::AlignTop);
        auto* side = new QVBoxLayout;
        side->setSpacing(12);
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(8);
        nameRow->addWidget(name, 1);
        QWidget* glyph = buildGlyph(card, false);
        if (glyph) {
            nameRow->addWidget(glyph, 0, Qt::AlignTop);
        }
        side->addLayout(nameRow);
        side->addWidget(buildInfoRows(card));
        side->addStretch(1);
        row->addLayout(side, 1);
        column->addWidget(card);
        column->addWidget(detailsDivider(content));
    } else {
        auto* avatarRow = new QHBoxLayout;
        avatarRow->addStretch(1);
        auto* ring = new QWidget(content);
        // The 100 px avatar plus a 2 px border on each side gives 104; the radius of 52 is half of
        // that, which makes the ring a circle.
        ring->setFixedSize(104, 104);
        ring->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 52px;")
                                .arg(colors.avatarRing.name(QColor::HexArgb)));
        auto* avatar = new ContactAvatar(container_, shown, 100, 40, ring);
        avatar->move(2, 2);
        avatarRow->addWidget(ring);
        avatarRow->addStretch(1);
        column->addLayout(avatarRow);
        auto* card = new QWidget(content);
        card->setObjectName(QStringLiteral("contactDetailsCard"));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(12, 12, 12, 12);
        cardColumn->setSpacing(10);
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(name, 1);
        if (QWidget* glyph = buildGlyph(card, true)) {
            nameRow->addWidget(glyph);
        }
        cardColumn->addLayout(nameRow);
        cardColumn->addWidget(detailsDivider(card));
        auto* infoRow = new QHBoxLayout;
        QWidget* rows = buildInfoRows(card);
        // Without rows the empty widget is hidden, as it would otherwise sit in the card outside
        // its layout, and a stretch keeps the chat button at the right.
        const bool hasRows = rows->findChild<QLabel*>() != nullptr;
        if (hasRows) {
            infoRow->addWidget(rows, 1);
        } else {
            rows->hide();
            infoRow->addStretch(1);
        }
        if (shown_.showChat) {
            auto* chat = new InkIconButton(QStringLiteral("assets/svgs/chat_bubble_icon.svg"),
                                           texts.cb_chat(), card);
            chat->setObjectName(QStringLiteral("contactDetailsChat"));
            chat->setIconSize(24);
            chat->setCircular(true);
            chat->setIconColor(colors.accent);
            chat->setOnTap([this] { onOpenChat(); });
            chat_ = chat;
            infoRow->addWidget(chat, 0, Qt::AlignBottom);
        }
        cardColumn->addLayout(infoRow);
        column->addWidget(card);
    }
    column->addWidget(buildContactType(content));
    if (QWidget* businessCard = buildBusinessCard(content)) {
        column->addWidget(businessCard);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The bar goes into the outer layout and not into the scrolled content, so it stays in view
    // while the details scroll.
    if (shown_.canEdit) {
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(side, 8, side, 16);
        bar->setSpacing(8);
        // On desktop the stretch pushes the buttons to the right at their own width; otherwise
        // they share the full width equally.
        if (isDesktop_) {
            bar->addStretch(1);
        }
        if (shown_.canArchive) {
            archive_ = new CommonOutlinedButton(texts.cb_archived_button(), body_);
            archive_->setObjectName(QStringLiteral("contactDetailsArchive"));
            archive_->setButtonHeight(46);
            const QColor red =
                QColor::fromRgba(theme.isDark() ? kDetailsArchiveDark : kDetailsArchiveLight);
            archive_->setBorderColor(red);
            archive_->setLoadingColor(red);
            if (isDesktop_) {
                archive_->setMinimumWidth(142);
            }
            archive_->setIsLoading(shown_.archiving);
            // While archiving runs neither button gets a handler. `archiving` is part of the
            // snapshot, so its end causes a rebuild that connects them again.
            if (!shown_.archiving) {
                archive_->setOnPressed([this] {
                    // A QCoro task starts when it is called and goes on after its handle is
                    // dropped, so nothing has to wait for it here.
                    QCoro::Task<void> archiving = onArchive();
                    Q_UNUSED(archiving);
                });
            }
            bar->addWidget(archive_, isDesktop_ ? 0 : 1);
        }
        edit_ = new CommonButton(texts.cb_edit_contact(), body_);
        edit_->setObjectName(QStringLiteral("contactDetailsEdit"));
        edit_->setButtonHeight(46);
        if (isDesktop_) {
            edit_->setMinimumWidth(142);
        }
        if (!shown_.archiving) {
            edit_->setOnPressed([this] { onEdit(); });
        }
        bar->addWidget(edit_, isDesktop_ ? 0 : 1);
        outer->addLayout(bar);
    }
    column_->addWidget(body_);
}

void ContactDetailsView::dismissForOverlay() {
    if (!isDesktop_) {
        Route::closeRouteOf(this);
    }
}

void ContactDetailsView::onEdit() {
    if (shown_.archiving) {
        return;
    }
    // The contact is copied and the context chosen before the dismissal, since the view may be on
    // its way out afterwards.
    const Contact live = shown_.live;
    // Opened from the navigator, which outlives the sheet closed first.
    QWidget* context = isDesktop_ ? static_cast<QWidget*>(this) : Navigator::of(this);
    dismissForOverlay();
    QCoro::Task<void> shown = ContactFormSideSheet::showEdit(container_, context, live);
    Q_UNUSED(shown);
}

// Waits twice, for the answer and for the archiving, and the view can be destroyed during either.
// After each wait `self` has to be checked before a member is touched.
QCoro::Task<void> ContactDetailsView::onArchive() {
    const QPointer<ContactDetailsView> self(this);
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    CommonConfirmDialogOptions options{.title = texts.cb_archive_title(),
                                       .message = texts.cb_archive_message(),
                                       .confirmText = texts.cb_archive_confirm(),
                                       .cancelText = AppLocalizations::orEnglish(this).cancel(),
                                       .titleColor = QColor::fromRgba(kDetailsDanger),
                                       .confirmBgColor = QColor::fromRgba(kDetailsDanger)};
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    if (!confirmed || self.isNull()) {
        co_return;
    }
    // What is needed for and after the second wait is put into locals first, so the archiving and
    // the final toast do not read it from the view.
    ProviderContainer& container = container_;
    const QString id = contact_.id;
    const QString done = texts.cb_archived_done();
    QCoro::Task<bool> archiving = container.read(contactBookProvider).archiveContact(id);
    const bool archived = co_await archiving;
    // If archiving fails the contact stays open and no success toast appears; the toast is also
    // left out if the view has gone meanwhile.
    if (!archived || self.isNull()) {
        co_return;
    }
    // On desktop clearing the selection takes the place of closing a route, as the view is not
    // dismissed there.
    if (isDesktop_) {
        container.read(selectedContactIdProvider).set(std::nullopt);
    } else {
        Route::closeRouteOf(this);
    }
    AppToast::show(done, {.isSuccess = true});
}

void ContactDetailsView::onOpenChat() {
    QPointer<ContactDetailsView> self(this);
    QCoro::Task<bool> opening =
        openOrStartContactChat(container_, QPointer<QWidget>(this), shown_.live, [self] {
            if (self) {
                self->dismissForOverlay();
            }
        });
    Q_UNUSED(opening);
}

void ContactDetailsView::openInviteSheet() {
    const Contact live = shown_.live;
    // Chosen before the dismissal, as in onEdit: the invite sheet must not hang on a view whose
    // route is closing.
    QWidget* context = isDesktop_ ? static_cast<QWidget*>(this) : Navigator::of(this);
    dismissForOverlay();
    QCoro::Task<void> shown = ContactProfileSideSheet::showInvite(container_, context, live);
    Q_UNUSED(shown);
}

void ContactDetailsView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        if (built_) {
            // Calls rebuild directly, because the language is not part of the snapshot and refresh
            // would find nothing changed. The zero timer lets the event finish before the widgets
            // are replaced, and with `this` as its context it is dropped if the view is destroyed
            // first.
            QTimer::singleShot(0, this, [this] { rebuild(); });
        }
    }
    QWidget::changeEvent(event);
}
