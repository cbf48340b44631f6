/*
 * Implements the value operations of a card: patched copies, the countdown to expiry, a short text
 * form and hashing. A patch never changes the card it is applied to. The hashes chain one seed
 * through the fields, the optional dates and then each entity, so the order of the entities
 * matters.
 */
#include "features/business_infra/domain/entities/business_card.h"

#include "utils/format/date_time_context.h"

#include <QDateTime>
#include <QHashFunctions>

#include <cmath>

BusinessCard BusinessCard::copyWith(const BusinessCardPatch& patch) const {
    BusinessCard next = *this;
    next.id = patch.id.value_or(id);
    next.position = patch.position.value_or(position);
    next.name = patch.name.value_or(name);
    next.ownershipType = patch.ownershipType.value_or(ownershipType);
    next.ownershipDesc = patch.ownershipDesc.value_or(ownershipDesc);
    next.owner = patch.owner.value_or(owner);
    next.contact = patch.contact.value_or(contact);
    next.contract = patch.contract.value_or(contract);
    // The clear flag wins even when the patch also carries a date. Without it, a set date replaces
    // the old one and an unset date keeps it.
    next.expiry = patch.clearExpiry ? std::nullopt : (patch.expiry ? patch.expiry : expiry);
    next.autoRenew = patch.autoRenew.value_or(autoRenew);
    next.reminder =
        patch.clearReminder ? std::nullopt : (patch.reminder ? patch.reminder : reminder);
    next.pic = patch.pic.value_or(pic);
    next.entities = patch.entities.value_or(entities);
    return next;
}

std::optional<int> BusinessCard::daysLeft() const {
    if (!expiry) {
        return std::nullopt;
    }
    const QDateTime now = DateTimeContext::now();
    // The count runs to the start of the expiry day. At 18:00 the day before, 6 hours remain, 0.25
    // of a day, which gives 1; at 18:00 on the day itself -0.75 rounds up to 0, so the result
    // turns negative only at the following midnight.
    const QDateTime end(*expiry, QTime(0, 0), DateTimeContext::zone());
    const qint64 ms = now.msecsTo(end);
    return static_cast<int>(std::ceil(static_cast<double>(ms) / 86400000.0));
}

QString BusinessCard::toString() const {
    return QStringLiteral("BusinessCard(") + id + QStringLiteral(", ") + name +
           QStringLiteral(", entities:") + QString::number(entities.size()) + QLatin1Char(')');
}

namespace {

size_t hashDate(const std::optional<QDate>& date, size_t seed) {
    // Presence is hashed beside the day number, so an unset date differs from a real date whose
    // Julian day is 0.
    return qHashMulti(seed, date.has_value(), date ? date->toJulianDay() : 0);
}

} // namespace

size_t qHash(const BusinessEntity& entity, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(entity.category), entity.name, entity.domain,
                      entity.ip, entity.ssl, entity.cred, entity.cpu, entity.ram);
    seed = qHashMulti(seed, entity.storage, entity.platform, entity.version, entity.link,
                      entity.status, entity.shortDesc);
    return hashDate(entity.targetDate, hashDate(entity.releaseDate, seed));
}

size_t qHash(const BusinessCard& card, size_t seed) {
    seed = qHashMulti(seed, card.id, card.position.x(), card.position.y(), card.name,
                      static_cast<int>(card.ownershipType), card.ownershipDesc, card.owner,
                      card.contact);
    seed = qHashMulti(seed, card.contract, card.autoRenew, card.pic);
    seed = hashDate(card.reminder, hashDate(card.expiry, seed));
    for (const BusinessEntity& entity : card.entities) {
        seed = qHash(entity, seed);
    }
    return seed;
}
