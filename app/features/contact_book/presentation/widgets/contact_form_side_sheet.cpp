/*
 * Builds the contact form and keeps it in step with two providers: addContactFormProvider holds
 * the input, contactBookProvider holds the saving flag and performs the save. Typing flows one
 * way, from a field's changed signal into the form state; refresh() then reads that state back to
 * set the save button, the note, the township and the share box. In edit mode the widgets are
 * filled first and seed() fills the form state one event-loop turn later, so seeded_ tells whether
 * that state can be believed. saveContact() sends a trimmed copy of the input and closes the route
 * only on success.
 */
#include "features/contact_book/presentation/widgets/contact_form_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_sheet.h"
#include "features/contact_book/presentation/offered/contact_sheet_header.h"
#include "features/contact_book/presentation/providers/add_contact_form_notifier.h"
#include "features/contact_book/presentation/widgets/contact_search_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_township_dropdown.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Upper limit for the width of the field column; a narrower sheet shrinks the column instead.
constexpr int kFormColumnWidth = 368;
const QString kShareContactWithCompany = QStringLiteral("share_contact_with_company");

// Turns the raw form state into what the contact book is asked to store. Optional entries that are
// blank after trimming become nullopt, so a phone of three spaces is sent as absent while " 555 "
// is sent as "555". Name, email and postcode are plain strings and may be sent empty. Designated
// initialisers must follow the declaration order of ContactFields, so a new field has to be placed
// here accordingly.
ContactFields formFields(const AddContactFormState& form) {
    const auto optional = [](const QString& text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    return {.name = form.name.trimmed(),
            .phone = optional(form.phone),
            .secondaryPhones = form.submittedSecondaryPhones(),
            .socialId = optional(form.socialId),
            .email = form.email.trimmed(),
            .companyName = optional(form.companyName),
            .postcode = form.postcode.trimmed(),
            .address = optional(form.address),
            .shareWithCompany = form.shareWithCompany};
}

} // namespace

// Builds all widgets first and subscribes to the providers last, because refresh() and
// refreshShare() use the save button, note, township, share box and share row without null checks.
ContactFormSideSheet::ContactFormSideSheet(ProviderContainer& container,
                                           std::optional<Contact> editing, bool mobileLayout,
                                           QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container),
      editing_(std::move(editing)), mobileLayout_(mobileLayout) {
    setObjectName(QStringLiteral("contactFormSheet"));
    const AppLocalizations& all = AppLocalizations::orEnglish(this);
    const ContactBookTexts& texts = all.contactBookTexts();
    const QString optional = QStringLiteral(" (") + texts.cb_optional() + QStringLiteral(")");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Search is offered only when creating on a desktop-sized screen. In the other cases search_
    // stays null and the header is given that null.
    if (!isEditMode() && !mobileLayout_) {
        auto* search = new InkIconButton(QStringLiteral("assets/svgs/search.svg"),
                                         texts.cb_search_contact(), this);
        search->setObjectName(QStringLiteral("contactFormSearch"));
        search->setToolTip(texts.cb_search_contact());
        search->setIconSize(20);
        search->setCircular(true);
        search->setIconColor(appColors(this).accent);
        // The task is dropped on purpose: a QCoro task starts at once and runs on without its
        // handle, so the tap does not wait for the search sheet to close.
        search->setOnTap([this] {
            QCoro::Task<void> shown = ContactSearchSideSheet::show(container_, this);
            Q_UNUSED(shown);
        });
        search_ = search;
    }
    // Only the mobile layout hands the header a close action; otherwise it gets an empty function.
    header_ = new ContactSheetHeader(
        isEditMode() ? texts.cb_edit_contact() : texts.cb_add_contact(),
        mobileLayout_ ? closeAction() : std::function<void()>(), search_, this);
    column->addWidget(header_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget(scroll);
    // Over the sheet's or the panel's own background.
    holder->setObjectName(QStringLiteral("contactFormBody"));
    // The id selector confines the transparent background to this one widget. A bare "background"
    // rule would cascade into the fields inside it.
    holder->setStyleSheet(QStringLiteral("#contactFormBody { background: transparent; }"));
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 12, 16, 16);
    auto* body = new QWidget(holder);
    // With the 16-px side margins, a holder 500 px wide leaves 468 px: the body stops at 368 and
    // the two stretches share the other 100, 50 on each side. Below 400 px the body, the only item
    // with a stretch factor, takes the full width.
    body->setMaximumWidth(kFormColumnWidth);
    fields_ = new QVBoxLayout(body);
    fields_->setContentsMargins(0, 0, 0, 0);
    fields_->setSpacing(16);
    centre->addStretch(0);
    centre->addWidget(body, 1);
    centre->addStretch(0);

    AddContactFormNotifier& notifier = container_.read(addContactFormProvider);
    name_ = addField(texts.cb_name_field(), QStringLiteral("assets/svgs/person_icon.svg"),
                     QStringLiteral("contactFormName"));
    // The handler looks the notifier up on every change instead of holding a reference to it. The
    // other fields follow the same pattern.
    connect(name_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(addContactFormProvider).updateName(text);
    });
    phone_ = addField(texts.cb_primary_phone(), QStringLiteral("assets/svgs/phone_icon.svg"),
                      QStringLiteral("contactFormPhone"));
    phone_->setKeyboardType(KeyboardType::phone);
    connect(phone_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(addContactFormProvider).updatePhone(text);
    });
    // Extra phones get a column of their own so that fields added later still appear directly
    // below the primary phone, not at the end of the form.
    auto* secondaryHost = new QWidget(body);
    secondaryColumn_ = new QVBoxLayout(secondaryHost);
    secondaryColumn_->setContentsMargins(0, 0, 0, 0);
    secondaryColumn_->setSpacing(16);
    fields_->addWidget(secondaryHost);
    // Hidden while empty, so the column keeps its 16-px rhythm.
    secondaryHost->setVisible(false);

    auto* linkFace = new QWidget;
    auto* linkRow = new QHBoxLayout(linkFace);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(6);
    linkRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 16, 16,
                                     appColors(this).accent, linkFace));
    auto* linkText = new QLabel(texts.cb_add_secondary_phone(), linkFace);
    linkText->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).accent.name(QColor::HexArgb)));
    applyTextStyle(linkText, AppTextStyle{14, 500, 1.0});
    linkRow->addWidget(linkText);
    auto* addLink = new CommonInkWell(
        linkFace, [this] { addSecondaryPhone(); }, body);
    addLink->setObjectName(QStringLiteral("contactFormAddSecondary"));
    addLink->setAccessibleName(texts.cb_add_secondary_phone());
    addLink->setCursor(Qt::PointingHandCursor);
    // Keeps the link no wider than its content, so the empty space to its right does not react to
    // taps.
    addLink->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    fields_->addWidget(addLink, 0, Qt::AlignLeft);

    socialId_ =
        addField(texts.cb_social_id() + optional, QStringLiteral("assets/svgs/social_id_icon.svg"),
                 QStringLiteral("contactFormSocialId"));
    connect(socialId_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(addContactFormProvider).updateSocialId(text);
    });
    // Email and its note share a block to sit 4 px apart instead of the 16 px between fields. The
    // field is made by hand because addField() would put it straight into the outer column.
    auto* emailBlock = new QWidget(body);
    auto* emailColumn = new QVBoxLayout(emailBlock);
    emailColumn->setContentsMargins(0, 0, 0, 0);
    emailColumn->setSpacing(4);
    email_ = new CommonTextField(emailBlock);
    email_->setObjectName(QStringLiteral("contactFormEmail"));
    email_->setHintText(texts.cb_email());
    email_->setKeyboardType(KeyboardType::email);
    email_->setSuffixIcon(new CommonSvg(QStringLiteral("assets/svgs/email_icon.svg"), 18, 18));
    emailColumn->addWidget(email_);
    note_ = new QLabel(texts.cb_phone_or_email_required(), emailBlock);
    note_->setObjectName(QStringLiteral("contactFormPhoneOrEmailNote"));
    applyTextStyle(note_, AppTextStyle{12, 400, 1.0});
    note_->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
    emailColumn->addWidget(note_);
    fields_->addWidget(emailBlock);
    connect(email_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(addContactFormProvider).updateEmail(text);
    });
    company_ = addField(texts.cb_company_name() + optional,
                        QStringLiteral("assets/svgs/building_icon.svg"),
                        QStringLiteral("contactFormCompany"));
    connect(company_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(addContactFormProvider).updateCompanyName(text);
    });
    township_ = new ContactTownshipDropdown(
        container_, texts.cb_township(),
        [this](const QString& value) {
            container_.read(addContactFormProvider).updatePostcode(value);
        },
        body);
    fields_->addWidget(township_);
    address_ =
        addField(texts.cb_address() + optional, QStringLiteral("assets/svgs/post_box_icon.svg"),
                 QStringLiteral("contactFormAddress"));
    connect(address_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(addContactFormProvider).updateAddress(text);
    });
    // The row and its box are built whatever the user's rights are, so share_ is set even without
    // the sharing right; refreshShare() just shows or hides the row.
    shareRow_ = new QWidget(body);
    auto* shareColumn = new QVBoxLayout(shareRow_);
    shareColumn->setContentsMargins(0, 2, 0, 0);
    auto* shareLabel = new QLabel(texts.cb_share_with_company());
    applyTextStyle(shareLabel, AppTextStyle{14, 400, 1.0});
    share_ = new CommonCheckBox(
        false,
        [this] {
            // The new value is the opposite of the form state, not of what the box displays. The
            // box itself follows when refresh() copies the state back.
            AddContactFormNotifier& form = container_.read(addContactFormProvider);
            form.updateShareWithCompany(!form.state().shareWithCompany);
        },
        shareLabel, shareRow_);
    share_->setObjectName(QStringLiteral("contactFormShare"));
    share_->setAccessibleName(texts.cb_share_with_company());
    shareColumn->addWidget(share_, 0, Qt::AlignLeft);
    fields_->addWidget(shareRow_);
    // Takes up spare height, so a short form stays at the top of the scroll area.
    fields_->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 8, 16, 16);
    save_ = new CommonButton(texts.cb_save_contact(), this);
    save_->setObjectName(QStringLiteral("contactFormSave"));
    save_->setButtonHeight(46);
    if (mobileLayout_) {
        footer->addWidget(save_, 1);
    } else {
        save_->setButtonWidth(203);
        footer->addStretch(1);
        footer->addWidget(save_);
    }
    column->addLayout(footer);

    if (editing_) {
        // The first frame already shows the contact; the form state follows after it.
        const Contact& contact = *editing_;
        // Filling the fields must not emit changed: the handlers would write the contact piecemeal
        // into a form state that seed() has yet to fill. The blockers last until the end of this
        // branch.
        const QSignalBlocker blockName(name_), blockPhone(phone_), blockSocial(socialId_),
            blockEmail(email_), blockCompany(company_), blockAddress(address_);
        name_->setText(contact.name);
        phone_->setText(contact.phone);
        socialId_->setText(contact.username);
        email_->setText(contact.email);
        company_->setText(contact.companyName.value_or(QString()));
        address_->setText(contact.address);
        // These fields need no blocker, since makeSecondaryField() sets the text before it
        // connects the signal.
        for (const QString& phone : contact.secondaryPhones) {
            secondary_.append(makeSecondaryField(phone));
        }
        township_->setValue(contact.postcode.trimmed());
        share_->setValue(contact.sharedWithCompany);
        // Worked out from the contact itself, because refresh() leaves the note alone until the
        // state is seeded. A contact with a phone but no email hides it.
        note_->setVisible(contact.phone.trimmed().isEmpty() && contact.email.trimmed().isEmpty());
        // With the sheet as context object, the call is dropped if the sheet is destroyed before
        // the timer fires.
        QTimer::singleShot(0, this, [this] { seed(); });
    } else {
        // Create mode has no contact to copy, so the form state counts as valid from the start.
        seeded_ = true;
    }
    secondaryHost->setVisible(!secondary_.isEmpty());

    // refreshShare() dereferences permissions_, so the explicit first call further down has to
    // come after this assignment.
    permissions_ =
        std::make_unique<PermissionWidgetRef>(container_, this, [this] { refreshShare(); });
    // Both subscriptions lead to the same refresh(), since the save button depends on the input
    // and on the saving flag alike.
    container_.listen(addContactFormProvider, this, [this] { refresh(); });
    container_.listen(contactBookProvider, this, [this] { refresh(); });
    ComposerRouteGuard::install(*this);
    refreshShare();
    // Sets the button and, in create mode, the other state-driven widgets once, without waiting
    // for a first provider change.
    refresh();
    Q_UNUSED(notifier);
}

// Defined here because the header only forward-declares PermissionWidgetRef, and unique_ptr needs
// the complete type to delete it.
ContactFormSideSheet::~ContactFormSideSheet() = default;

// The layout is chosen once, from the screen size at opening; mobileLayout_ is not updated by a
// later resize.
QCoro::Task<void> ContactFormSideSheet::show(ProviderContainer& container, QWidget* context) {
    const bool mobile = !ScreenSizeUtil::isDesktopSize(context);
    auto* sheet = new ContactFormSideSheet(container, std::nullopt, mobile);
    QCoro::Task<QVariant> shown = showContactSheet(sheet, context, !mobile);
    co_await shown;
}

// The contact is taken by value, so the coroutine owns its copy and moves it into the sheet; the
// caller's object need not outlive the call.
QCoro::Task<void> ContactFormSideSheet::showEdit(ProviderContainer& container, QWidget* context,
                                                 Contact contact) {
    const bool mobile = !ScreenSizeUtil::isDesktopSize(context);
    auto* sheet = new ContactFormSideSheet(container, std::move(contact), mobile);
    QCoro::Task<QVariant> shown = showContactSheet(sheet, context, !mobile);
    co_await shown;
}

// Returns a reference into the provider's state, not a copy. Use it at once, and copy what is
// needed before a co_await, as saveContact() does through formFields().
const AddContactFormState& ContactFormSideSheet::form() const {
    return container_.read(addContactFormProvider).state();
}

// Appends to the end of the main column, so the order of the calls in the constructor is the order
// on screen. The last argument is the object name, not a visible text.
CommonTextField* ContactFormSideSheet::addField(const QString& label, const QString& icon,
                                                const QString& name) {
    auto* field = new CommonTextField(fields_->parentWidget());
    field->setObjectName(name);
    field->setHintText(label);
    field->setMaxLines(1);
    field->setSuffixIcon(new CommonSvg(icon, 18, 18));
    fields_->addWidget(field);
    return field;
}

// Creates one extra phone field and shows its column, but leaves secondary_ and the form state to
// the caller. Both callers append the result to secondary_, which the lookups by position rely on.
CommonTextField* ContactFormSideSheet::makeSecondaryField(const QString& text) {
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    auto* field = new CommonTextField(secondaryColumn_->parentWidget());
    field->setObjectName(QStringLiteral("contactFormSecondaryPhone"));
    field->setHintText(texts.cb_additional_phone());
    field->setMaxLines(1);
    field->setKeyboardType(KeyboardType::phone);
    field->setText(text);
    auto* remove =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), texts.cb_remove(), field);
    remove->setObjectName(QStringLiteral("contactFormRemoveSecondary"));
    remove->setToolTip(texts.cb_remove());
    remove->setIconSize(16);
    remove->setCircular(true);
    // Both handlers below hold the field weakly, since it can be removed while the sheet lives on.
    const QPointer<CommonTextField> keyed(field);
    remove->setOnTap([this, keyed] {
        if (keyed) {
            removeSecondaryPhone(keyed);
        }
    });
    field->setSuffixIcon(remove);
    // The index is looked up on each change, not captured. With fields A, B and C, removing B
    // moves C from 2 to 1, and an index captured earlier would then address the wrong phone. A
    // field already taken out of secondary_ yields -1 and its text is ignored.
    connect(field, &CommonTextField::changed, this, [this, keyed](const QString& typed) {
        // The field's place now: fields above it may have gone.
        const qsizetype at = secondary_.indexOf(keyed.data());
        if (at >= 0) {
            container_.read(addContactFormProvider).updateSecondaryPhone(int(at), typed);
        }
    });
    secondaryColumn_->addWidget(field);
    // Needed when the first extra phone is added after construction, as the host is hidden while
    // empty.
    secondaryColumn_->parentWidget()->setVisible(true);
    return field;
}

// Adds an empty entry to the widget list and to the form state together. Positions link the two
// lists, so changing only one would send later edits to the wrong phone.
void ContactFormSideSheet::addSecondaryPhone() {
    secondary_.append(makeSecondaryField(QString()));
    container_.read(addContactFormProvider).addSecondaryPhone();
}

void ContactFormSideSheet::removeSecondaryPhone(CommonTextField* field) {
    const qsizetype at = secondary_.indexOf(field);
    // A field that was removed but still awaits deletion is no longer in the list, so a repeated
    // call does nothing.
    if (at < 0) {
        return;
    }
    secondary_.removeAt(at);
    secondaryColumn_->removeWidget(field);
    field->hide();
    // The remove button is a child of this field and its tap handler is what usually leads here.
    // Deleting the field at once would destroy the button while its handler is still running.
    field->deleteLater();
    secondaryColumn_->parentWidget()->setVisible(!secondary_.isEmpty());
    // Uses the position found before the removal, which is where the form state still holds this
    // phone.
    container_.read(addContactFormProvider).removeSecondaryPhone(int(at));
}

// Copies the contact into the form state, at most once and only in edit mode. A second run would
// overwrite what the user has typed since.
void ContactFormSideSheet::seed() {
    if (!editing_ || seeded_) {
        return;
    }
    // Set before the state changes, so that a refresh() caused by the seeding already treats the
    // state as valid.
    seeded_ = true;
    container_.read(addContactFormProvider).seedFromContact(*editing_);
}

// Brings the widgets in line with the providers and may run any number of times. The text fields
// are not written back, as they are the source of their own values.
void ContactFormSideSheet::refresh() {
    const bool saving = container_.read(contactBookProvider).state().isSaving;
    save_->setIsLoading(saving);
    // In edit mode an untouched contact has no changes, so saving stays disabled until something
    // differs. Before seeding, the state does not yet describe this contact and must not enable
    // the button.
    const bool ready = seeded_ && form().canSubmit() && form().hasChanges();
    // Without an action the button is disabled.
    if (ready && !save_->hasAction()) {
        save_->setOnPressed([this] {
            QCoro::Task<void> saving = saveContact();
            Q_UNUSED(saving);
        });
    } else if (!ready && save_->hasAction()) {
        // The action is attached or removed only when readiness flips, not on every keystroke.
        save_->clearOnPressed();
    }
    // Writing the unseeded state back would replace the township and share values that the
    // constructor took from the contact.
    if (!seeded_) {
        return;
    }
    const AddContactFormState& state = form();
    note_->setVisible(!state.hasPhoneOrEmail());
    township_->setValue(state.postcode);
    share_->setValue(state.shareWithCompany);
}

void ContactFormSideSheet::refreshShare() {
    // Hiding the row does not touch the flag in the form state, and formFields() submits that flag
    // either way.
    shareRow_->setVisible(permissions_->hasPermission(kShareContactWithCompany));
}

// Saves the input and, on success, closes the sheet and shows a toast. Both the save button and
// onSave() come through here.
QCoro::Task<void> ContactFormSideSheet::saveContact() {
    // Blocks a second save while one is running, whichever way it was started.
    if (container_.read(contactBookProvider).state().isSaving) {
        co_return;
    }
    // The sheet may be destroyed while the save is pending. The input and the toast text are
    // therefore copied beforehand, and self is tested before this is used again.
    const QPointer<ContactFormSideSheet> self(this);
    const ContactFields fields = formFields(form());
    const QString done = AppLocalizations::orEnglish(this).contactBookTexts().cb_saved();
    ContactBookNotifier& book = container_.read(contactBookProvider);
    QCoro::Task<bool> saving =
        editing_ ? book.updateContact(editing_->id, fields) : book.addContact(fields);
    const bool saved = co_await saving;
    // A failure keeps the sheet and its input; the page reports the error.
    if (!saved || self.isNull()) {
        co_return;
    }
    // The toast text lives in the coroutine, not in the sheet, so it can be shown after the route
    // is closed.
    Route::closeRouteOf(this);
    AppToast::show(done, {.isSuccess = true});
}

bool ContactFormSideSheet::isMutating() const {
    return container_.read(contactBookProvider).state().isSaving;
}

// An existing contact can be saved at any time, whereas a new one needs some input first. Whether
// that input is complete is a separate question, answered by canCommit().
bool ContactFormSideSheet::canSave() const {
    return isEditMode() || form().hasInput();
}

bool ContactFormSideSheet::hasChanges() const {
    // Until the state is seeded, a comparison would say nothing about this contact, so no changes
    // are reported.
    return seeded_ && form().hasChanges();
}

bool ContactFormSideSheet::canCommit() const {
    return form().canSubmit();
}

ClosePromptTexts ContactFormSideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    return saveChangesClosePrompt(
        texts, isEditMode() ? texts.update() : texts.contactBookTexts().cb_save_contact(),
        texts.discard());
}

std::optional<ClosePromptTexts> ContactFormSideSheet::blockedClosePrompt() const {
    return cannotSaveClosePrompt(AppLocalizations::orEnglish(this));
}

// Finishes when the save does, successful or not. Nothing here touches the sheet after the wait,
// because a successful save has closed it by then.
QCoro::Task<void> ContactFormSideSheet::onSave() {
    QCoro::Task<void> saving = saveContact();
    co_await saving;
}
