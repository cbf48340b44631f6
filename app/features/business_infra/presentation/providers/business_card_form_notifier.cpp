/*
 * Holds the edits of one card form as an optional pair: the card being edited and the card as it
 * opened. Seeding fills both with the same card; after that each setter goes through one helper
 * that copies the edited card, changes the copy and publishes a new state. The validity and change
 * checks are computed from that pair on demand, so there are no separate flags to keep in step.
 */
#include "features/business_infra/presentation/providers/business_card_form_notifier.h"

const NotifierProvider<BusinessCardFormNotifier>
    businessCardFormProvider({.name = "businessCardForm", .autoDispose = true});

QString BusinessCardFormState::contactDigits() const {
    QString digits;
    for (const QChar c : card.contact) {
        // Compares against ASCII 0 to 9, so separators, letters and digits of other scripts are
        // dropped: "12-345 678" gives "12345678".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    return digits;
}

bool BusinessCardFormState::isContactValid() const {
    const qsizetype n = contactDigits().size();
    // Counts digits, not characters: "12-345 678" has 8 and passes, "tel 1234567" has 7 and fails.
    return n >= 8 && n <= 11;
}

bool BusinessCardFormState::showContactError() const {
    // Text without a single digit, such as "abc", counts as typed and shows the error.
    return !card.contact.trimmed().isEmpty() && !isContactValid();
}

bool BusinessCardFormState::canSubmit() const {
    return !card.name.trimmed().isEmpty() && !card.owner.trimmed().isEmpty() && isContactValid();
}

bool BusinessCardFormState::hasChanges() const {
    BusinessCard unmoved = card;
    // Levels the position on a copy, so that the whole-card comparison ignores it and card itself
    // stays untouched.
    unmoved.position = initialCard.position;
    return !(unmoved == initialCard);
}

template <class Change> void BusinessCardFormNotifier::update(Change change) {
    // Before seeding there is no card to change, so the edit is dropped and nothing is published.
    if (!state()) {
        return;
    }
    BusinessCard next = state()->card;
    change(next);
    setState(state()->withCard(std::move(next)));
}

void BusinessCardFormNotifier::seed(const BusinessCard& card) {
    // Both halves start equal, so hasChanges() is false until an edit makes them differ.
    setState(BusinessCardFormState{card, card});
}

void BusinessCardFormNotifier::setName(const QString& text) {
    update([&](BusinessCard& c) { c.name = text; });
}

void BusinessCardFormNotifier::setPic(const QString& text) {
    update([&](BusinessCard& c) { c.pic = text; });
}

void BusinessCardFormNotifier::setOwnershipDesc(const QString& text) {
    update([&](BusinessCard& c) { c.ownershipDesc = text; });
}

void BusinessCardFormNotifier::setOwner(const QString& text) {
    update([&](BusinessCard& c) { c.owner = text; });
}

void BusinessCardFormNotifier::setContact(const QString& text) {
    update([&](BusinessCard& c) { c.contact = text; });
}

void BusinessCardFormNotifier::setContract(const QString& text) {
    update([&](BusinessCard& c) { c.contract = text; });
}

void BusinessCardFormNotifier::setOwnershipType(OwnershipType type) {
    update([&](BusinessCard& c) { c.ownershipType = type; });
}

void BusinessCardFormNotifier::setAutoRenew(bool value) {
    update([&](BusinessCard& c) { c.autoRenew = value; });
}

void BusinessCardFormNotifier::setExpiry(std::optional<QDate> date) {
    update([&](BusinessCard& c) { c.expiry = date; });
}

void BusinessCardFormNotifier::setReminder(std::optional<QDate> date) {
    update([&](BusinessCard& c) { c.reminder = date; });
}

void BusinessCardFormNotifier::addEntity() {
    update([](BusinessCard& c) { c.entities.append(BusinessEntity{}); });
}

void BusinessCardFormNotifier::updateEntityAt(int index, const BusinessEntity& entity) {
    update([&](BusinessCard& c) {
        if (index >= 0 && index < c.entities.size()) {
            c.entities[index] = entity;
        }
    });
}

void BusinessCardFormNotifier::removeEntityAt(int index) {
    update([&](BusinessCard& c) {
        if (index >= 0 && index < c.entities.size()) {
            c.entities.removeAt(index);
        }
    });
}
