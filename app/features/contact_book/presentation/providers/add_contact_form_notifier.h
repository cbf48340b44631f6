#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>
#include <QStringList>

#include <optional>

struct Contact;

// The edited contact's values when the form was seeded, trimmed (blank secondary phones
// dropped, order kept).
struct ContactFormBaseline {
    QString name;
    QString phone;
    QStringList secondaryPhones;
    QString socialId;
    QString email;
    QString companyName;
    QString postcode;
    QString address;
    bool shareWithCompany = false;

    static ContactFormBaseline of(const Contact& contact);
    bool operator==(const ContactFormBaseline&) const = default;
};

// What the contact form holds, as typed.
struct AddContactFormState {
    QString name;
    QString phone;
    // One per additional-phone field, in screen order; entries may be blank.
    QStringList secondaryPhones;
    QString socialId;
    QString email;
    QString companyName;
    // The chosen township's postcode; in edit mode, until another is chosen, the contact's
    // stored township text.
    QString postcode;
    QString address;
    bool shareWithCompany = false;
    // Absent in create mode.
    std::optional<ContactFormBaseline> baseline;

    // The primary phone or the e-mail; secondary phones do not count.
    bool hasPhoneOrEmail() const;
    QStringList submittedSecondaryPhones() const;
    bool canSubmit() const;
    bool hasChanges() const;
    // Anything typed; the share box alone is none.
    bool hasInput() const;

    bool operator==(const AddContactFormState&) const = default;
};

class AddContactFormNotifier : public Notifier<AddContactFormState> {
public:
    void updateName(const QString& text);
    void updatePhone(const QString& text);
    void updateSocialId(const QString& text);
    void updateEmail(const QString& text);
    void updateCompanyName(const QString& text);
    void updatePostcode(const QString& text);
    void updateAddress(const QString& text);
    void updateShareWithCompany(bool share);
    void addSecondaryPhone();
    // An index outside the list changes nothing.
    void updateSecondaryPhone(int index, const QString& text);
    void removeSecondaryPhone(int index);
    // The whole state from the contact, with its baseline.
    void seedFromContact(const Contact& contact);

protected:
    AddContactFormState build(Ref&) override { return {}; }

private:
    template <class F> void change(F&& edit);
};

// Disposed as soon as the form's sheet stops watching: each opening starts afresh.
extern const NotifierProvider<AddContactFormNotifier> addContactFormProvider;
