/*
 * Holds the contact form's typed state and answers whether it can be submitted, was edited or
 * contains any input. Each edit goes through change(), which publishes a modified copy of the
 * state, while seedFromContact() replaces the state whole and attaches a baseline. Text is stored
 * as typed and trimmed only when a question is asked, so spaces survive while the user is still
 * typing. The baseline is trimmed by the same rules, which lets hasChanges() compare the two
 * directly.
 */
#include "features/contact_book/presentation/providers/add_contact_form_notifier.h"

#include "features/contact_book/domain/entities/contact.h"
#include "utils/common/string_utils.h"

const NotifierProvider<AddContactFormNotifier> addContactFormProvider({.name = "addContactForm",
                                                                       .autoDispose = true});

namespace {

// Shared by the baseline and the submitted list so both drop blanks alike: {" 091 ", " ", "092"}
// becomes {"091", "092"}. Duplicates are kept.
QStringList trimmedPhones(const QStringList& phones) {
    QStringList kept;
    for (const QString& phone : phones) {
        const QString trimmed = phone.trimmed();
        if (!trimmed.isEmpty()) {
            kept.append(trimmed);
        }
    }
    return kept;
}

} // namespace

// Must normalise each field just as hasChanges() does, or a freshly seeded form would count as
// edited. A contact without a company name gets an empty one, equal to a blank field.
ContactFormBaseline ContactFormBaseline::of(const Contact& contact) {
    return {.name = contact.name.trimmed(),
            .phone = contact.phone.trimmed(),
            .secondaryPhones = trimmedPhones(contact.secondaryPhones),
            .socialId = contact.username.trimmed(),
            .email = contact.email.trimmed(),
            .companyName = contact.companyName.value_or(QString()).trimmed(),
            .postcode = contact.postcode.trimmed(),
            .address = contact.address.trimmed(),
            .shareWithCompany = contact.sharedWithCompany};
}

bool AddContactFormState::hasPhoneOrEmail() const {
    return !phone.trimmed().isEmpty() || !email.trimmed().isEmpty();
}

QStringList AddContactFormState::submittedSecondaryPhones() const {
    return trimmedPhones(secondaryPhones);
}

// The e-mail may be blank if a phone is given, but a non-blank one that fails isValidEmail()
// blocks submission even when the phone is filled in.
bool AddContactFormState::canSubmit() const {
    const QString mail = email.trimmed();
    return !name.trimmed().isEmpty() && !postcode.trimmed().isEmpty() &&
           (mail.isEmpty() || isValidEmail(mail)) && hasPhoneOrEmail();
}

bool AddContactFormState::hasChanges() const {
    // With no baseline there is nothing to compare against, so create mode always counts as
    // changed.
    if (!baseline) {
        return true;
    }
    // With a baseline name of "Ann", typing "Ann " or adding an empty phone row is no change;
    // reordering two secondary phones is one, because lists compare in order.
    const ContactFormBaseline now{.name = name.trimmed(),
                                  .phone = phone.trimmed(),
                                  .secondaryPhones = submittedSecondaryPhones(),
                                  .socialId = socialId.trimmed(),
                                  .email = email.trimmed(),
                                  .companyName = companyName.trimmed(),
                                  .postcode = postcode.trimmed(),
                                  .address = address.trimmed(),
                                  .shareWithCompany = shareWithCompany};
    return now != *baseline;
}

// Ignores the baseline, so a form seeded with a contact's name already has input.
bool AddContactFormState::hasInput() const {
    for (const QString* text :
         {&name, &phone, &socialId, &email, &companyName, &postcode, &address}) {
        if (!text->trimmed().isEmpty()) {
            return true;
        }
    }
    return !submittedSecondaryPhones().isEmpty();
}

// Edits a copy and hands it to setState(), so the current state is never altered in place.
template <class F> void AddContactFormNotifier::change(F&& edit) {
    AddContactFormState next = state();
    edit(next);
    setState(std::move(next));
}

void AddContactFormNotifier::updateName(const QString& text) {
    change([&](AddContactFormState& s) { s.name = text; });
}

void AddContactFormNotifier::updatePhone(const QString& text) {
    change([&](AddContactFormState& s) { s.phone = text; });
}

void AddContactFormNotifier::updateSocialId(const QString& text) {
    change([&](AddContactFormState& s) { s.socialId = text; });
}

void AddContactFormNotifier::updateEmail(const QString& text) {
    change([&](AddContactFormState& s) { s.email = text; });
}

void AddContactFormNotifier::updateCompanyName(const QString& text) {
    change([&](AddContactFormState& s) { s.companyName = text; });
}

void AddContactFormNotifier::updatePostcode(const QString& text) {
    change([&](AddContactFormState& s) { s.postcode = text; });
}

void AddContactFormNotifier::updateAddress(const QString& text) {
    change([&](AddContactFormState& s) { s.address = text; });
}

void AddContactFormNotifier::updateShareWithCompany(bool share) {
    change([&](AddContactFormState& s) { s.shareWithCompany = share; });
}

// The blank row exists only in the form; submittedSecondaryPhones() leaves it out until it holds
// text.
void AddContactFormNotifier::addSecondaryPhone() {
    change([](AddContactFormState& s) { s.secondaryPhones.append(QString()); });
}

void AddContactFormNotifier::updateSecondaryPhone(int index, const QString& text) {
    // QList's operator[] requires a valid index: with two entries, 0 and 1 pass while -1 and 2
    // return early.
    if (index < 0 || index >= state().secondaryPhones.size()) {
        return;
    }
    change([&](AddContactFormState& s) { s.secondaryPhones[index] = text; });
}

void AddContactFormNotifier::removeSecondaryPhone(int index) {
    if (index < 0 || index >= state().secondaryPhones.size()) {
        return;
    }
    // Later entries move down by one, so after removing index 0 the phone that was at 2 is at 1.
    change([&](AddContactFormState& s) { s.secondaryPhones.removeAt(index); });
}

// Discards whatever was typed before. Secondary phones are copied with their blanks, which the
// baseline drops, yet hasChanges() is still false right after seeding because it drops them too.
void AddContactFormNotifier::seedFromContact(const Contact& contact) {
    setState({.name = contact.name,
              .phone = contact.phone,
              .secondaryPhones = contact.secondaryPhones,
              .socialId = contact.username,
              .email = contact.email,
              .companyName = contact.companyName.value_or(QString()),
              .postcode = contact.postcode.trimmed(),
              .address = contact.address,
              .shareWithCompany = contact.sharedWithCompany,
              .baseline = ContactFormBaseline::of(contact)});
}
