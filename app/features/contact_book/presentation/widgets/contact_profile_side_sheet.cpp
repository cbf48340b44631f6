/*
 * Fills a side sheet for one contact, either with its details or with an invitation page, as the
 * mode given to the constructor decides. The two static coroutines build the sheet, show it and
 * finish when it has closed. On the invitation page the button starts onInvite, while the shared
 * contact book state drives the button's loading look through refreshInvite. A successful
 * invitation closes the sheet and shows a toast.
 */
#include "features/contact_book/presentation/widgets/contact_profile_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_avatar.h"
#include "features/contact_book/presentation/offered/contact_sheet.h"
#include "features/contact_book/presentation/offered/contact_sheet_header.h"
#include "features/contact_book/presentation/widgets/contact_details_view.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ContactProfileSideSheet::ContactProfileSideSheet(ProviderContainer& container, Contact contact,
                                                 ContactProfileMode mode, QWidget* parent)
    : QWidget(parent), container_(container), contact_(std::move(contact)), mode_(mode) {
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The details page is complete here and returns early, so the code below builds the invitation
    // page alone and creates no button for this mode.
    if (mode_ == ContactProfileMode::details) {
        setObjectName(QStringLiteral("contactDetailsSheet"));
        column->addWidget(new ContactSheetHeader(texts.cb_contact_details(), {}, nullptr, this));
        column->addWidget(new ContactDetailsView(container_, contact_, false, this), 1);
        return;
    }
    setObjectName(QStringLiteral("contactInviteSheet"));
    column->addWidget(new ContactSheetHeader(texts.cb_invite_member(), {}, nullptr, this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 24, 16, 24);
    body->setSpacing(12);
    auto* avatarRow = new QHBoxLayout;
    avatarRow->addStretch(1);
    avatarRow->addWidget(new ContactAvatar(container_, contact_, 100, 40, this));
    avatarRow->addStretch(1);
    body->addLayout(avatarRow);
    auto* name = new QLabel(contact_.displayName(), this);
    name->setObjectName(QStringLiteral("contactInviteName"));
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    applyTextStyle(name, AppTextStyle{24, 500, 1.0});
    body->addWidget(name);
    QStringList parts{contact_.phone, contact_.email};
    // Missing parts are dropped before joining, so the separator appears only between two values.
    // A phone of 123 with no email gives just 123, and with neither the line is empty. An empty
    // string equals QString(), so both null and empty parts go.
    parts.removeAll(QString());
    subtitle_ = parts.join(QStringLiteral(" | "));
    auto* subtitle = new QLabel(subtitle_, this);
    subtitle->setObjectName(QStringLiteral("contactInviteSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    applyTextStyle(subtitle, AppTextStyle{14, 400, 1.0});
    subtitle->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
    body->addWidget(subtitle);

    // Decided once, when the sheet is built. A later change of the contact's source or of the chat
    // policy does not add or remove the button on an open sheet.
    const bool member =
        container_.read(contactSourceProvider(contact_.id)) == ContactSource::companyDirectory;
    // Someone outside the company directory can be invited regardless of the policy. For a
    // directory member the policy is asked by system type, and a missing type is passed as an
    // empty string.
    const bool offered =
        !member ||
        container_.read(canStartDirectChatProvider(contact_.systemType.value_or(QString())));
    if (offered) {
        invite_ = new CommonButton(QString(), this);
        invite_->setObjectName(QStringLiteral("contactInviteButton"));
        auto* face = new QWidget;
        auto* faceRow = new QHBoxLayout(face);
        faceRow->setContentsMargins(0, 0, 0, 0);
        faceRow->setSpacing(8);
        faceRow->addStretch(1);
        faceRow->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/at_sign_icon.svg"), 18, 18, Qt::white, face));
        auto* label = new QLabel(texts.cb_invite_sent_to_mail(), face);
        label->setStyleSheet(QStringLiteral("color: white;"));
        applyTextStyle(label, AppTextStyle{14, 600, 1.0});
        faceRow->addWidget(label);
        faceRow->addStretch(1);
        invite_->setChild(face);
        // The button itself was created with an empty text and its label is a child widget, so the
        // name for screen readers has to be set separately.
        invite_->setAccessibleName(texts.cb_invite_sent_to_mail());
        invite_->setButtonWidth(203);
        invite_->setButtonHeight(46);
        invite_->setOnPressed([this] {
            // The coroutine starts running at the call and carries on after this handle goes out
            // of scope. Nobody waits for it here, so onInvite must deal with its own outcome.
            QCoro::Task<void> inviting = onInvite();
            Q_UNUSED(inviting);
        });
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addStretch(1);
        buttonRow->addWidget(invite_);
        buttonRow->addStretch(1);
        body->addSpacing(12);
        body->addLayout(buttonRow);
        // Keeps the loading look in step with later state changes, and the direct call after it
        // sets the look for an invitation already under way when the sheet opens.
        container_.listen(contactBookProvider, this, [this] { refreshInvite(); });
        refreshInvite();
    }
    body->addStretch(1);
    column->addLayout(body, 1);
}

QCoro::Task<void> ContactProfileSideSheet::showDetails(ProviderContainer& container,
                                                       QWidget* context, Contact contact) {
    auto* sheet =
        new ContactProfileSideSheet(container, std::move(contact), ContactProfileMode::details);
    // Waits until the sheet is closed; its result is dropped because the caller learns nothing
    // more from it.
    QCoro::Task<QVariant> shown = showContactSheet(sheet, context);
    co_await shown;
}

QCoro::Task<void> ContactProfileSideSheet::showInvite(ProviderContainer& container,
                                                      QWidget* context, Contact contact) {
    auto* sheet =
        new ContactProfileSideSheet(container, std::move(contact), ContactProfileMode::invite);
    QCoro::Task<QVariant> shown = showContactSheet(sheet, context);
    co_await shown;
}

// Compares ids, so an invitation running for another contact leaves this button as it is. The null
// check covers sheets on which no button was offered.
void ContactProfileSideSheet::refreshInvite() {
    if (invite_) {
        invite_->setIsLoading(container_.read(contactBookProvider).state().invitingContactId ==
                              contact_.id);
    }
}

// Sends the invitation and reports success. Without a returned contact the sheet stays open and no
// toast is shown from here, so the user can press again.
QCoro::Task<void> ContactProfileSideSheet::onInvite() {
    // The user may close the sheet while the request runs. The guarded pointer turns null when the
    // sheet is destroyed, and no member may be touched after the wait before it is tested.
    const QPointer<ContactProfileSideSheet> self(this);
    // Read before the wait and held as a local, so the toast needs nothing from the sheet.
    const QString done = AppLocalizations::orEnglish(this).contactBookTexts().cb_invite_sent();
    // Every person goes through the chat hand-off, a person of neither list too: the server
    // knows the search's rows and judges; only its answer counts as sent.
    QCoro::Task<std::optional<Contact>> inviting = startChatForContact(container_, contact_.id);
    const std::optional<Contact> invited = co_await inviting;
    if (self.isNull() || !invited) {
        co_return;
    }
    Route::closeRouteOf(this);
    // Comes after closing and uses only the local text, because the sheet may be on its way out by
    // now.
    AppToast::show(done, {.isSuccess = true});
}
