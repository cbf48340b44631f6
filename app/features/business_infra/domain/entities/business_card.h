#pragma once

#include "features/business_infra/domain/entities/business_infra_enums.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// One entity of a card. It keeps every field whatever its category: the form hides the
// fields of other categories without clearing them; only the file writes a category's own.
// The default is the empty entity: a server with nothing filled in.
struct BusinessEntity {
    EntityCategory category = EntityCategory::server;
    QString name;
    QString domain;
    QString ip;
    QString ssl;
    // Where the credentials are kept, never the secret itself.
    QString cred;
    QString cpu;
    QString ram;
    QString storage;
    QString platform;
    QString version;
    QString link;
    std::optional<QDate> releaseDate;
    QString status;
    std::optional<QDate> targetDate;
    QString shortDesc;

    bool operator==(const BusinessEntity&) const = default;
};

struct BusinessCardPatch;

// One business on the canvas. `position` is the top-left corner in model coordinates.
struct BusinessCard {
    QString id;
    QPointF position;
    QString name;
    OwnershipType ownershipType = OwnershipType::privateOwned;
    QString ownershipDesc;
    QString owner;
    QString contact;
    QString contract;
    // Dates are local calendar days; a day's instant is its local midnight.
    std::optional<QDate> expiry;
    bool autoRenew = false;
    std::optional<QDate> reminder;
    QString pic;
    QList<BusinessEntity> entities;

    // A date goes only through its clear flag: an unset field of the patch keeps the value.
    BusinessCard copyWith(const BusinessCardPatch& patch) const;
    // Whole days to the expiry on DateTimeContext's clock, rounded up; negative once expired.
    std::optional<int> daysLeft() const;
    // "BusinessCard(<id>, <name>, entities:<n>)"
    QString toString() const;

    bool operator==(const BusinessCard&) const = default;
};

struct BusinessCardPatch {
    std::optional<QString> id;
    std::optional<QPointF> position;
    std::optional<QString> name;
    std::optional<OwnershipType> ownershipType;
    std::optional<QString> ownershipDesc;
    std::optional<QString> owner;
    std::optional<QString> contact;
    std::optional<QString> contract;
    std::optional<QDate> expiry;
    std::optional<bool> autoRenew;
    std::optional<QDate> reminder;
    std::optional<QString> pic;
    std::optional<QList<BusinessEntity>> entities;
    bool clearExpiry = false;
    bool clearReminder = false;
};

size_t qHash(const BusinessEntity& entity, size_t seed = 0);
size_t qHash(const BusinessCard& card, size_t seed = 0);
