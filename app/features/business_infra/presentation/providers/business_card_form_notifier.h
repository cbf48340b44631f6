#pragma once

#include "features/business_infra/domain/entities/business_card.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QDate>
#include <QString>

#include <optional>

// The card as the form edits it, and as the form opened it.
struct BusinessCardFormState {
    BusinessCard card;
    BusinessCard initialCard;

    // Copies replace the edited card and keep the opening one.
    BusinessCardFormState withCard(BusinessCard next) const {
        return {std::move(next), initialCard};
    }

    // The contact's decimal digits.
    QString contactDigits() const;
    bool isContactValid() const;
    // A typed contact that is not 8 to 11 digits; an empty one shows nothing.
    bool showContactError() const;
    // Name and owner filled in (after trimming) and a valid contact.
    bool canSubmit() const;
    // Anything but the position differs from the card as it opened.
    bool hasChanges() const;
    bool canSave() const { return canSubmit() && hasChanges(); }

    bool operator==(const BusinessCardFormState&) const = default;
};

// The card form's edits; none until the sheet seeds it after its first frame. Every change
// needs a seeded state and keeps the opening card.
class BusinessCardFormNotifier : public Notifier<std::optional<BusinessCardFormState>> {
public:
    void seed(const BusinessCard& card);
    void setName(const QString& text);
    void setPic(const QString& text);
    void setOwnershipDesc(const QString& text);
    void setOwner(const QString& text);
    void setContact(const QString& text);
    void setContract(const QString& text);
    void setOwnershipType(OwnershipType type);
    void setAutoRenew(bool value);
    void setExpiry(std::optional<QDate> date);
    void setReminder(std::optional<QDate> date);
    // Appends the empty entity (a server).
    void addEntity();
    // Out-of-range indexes change nothing.
    void updateEntityAt(int index, const BusinessEntity& entity);
    void removeEntityAt(int index);

protected:
    std::optional<BusinessCardFormState> build(Ref&) override { return std::nullopt; }

private:
    template <class Change> void update(Change change);
};

// Disposed when the sheet closes, so every opening starts from none.
extern const NotifierProvider<BusinessCardFormNotifier> businessCardFormProvider;
