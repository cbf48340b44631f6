/*
 * Converts the user between JSON and the struct, and defines equality and hashing over the same
 * fields. Nested records sit behind shared pointers to const, so copies of a user share them, and
 * both comparison and hash look at the pointer, not the content. A plain copy therefore equals its
 * source, while two users parsed from the same JSON differ as soon as they hold a nested record.
 */
#include "features/auth/domain/user.h"

#include "core/types/json_fields.h"

#include <QHash>
#include <QJsonArray>

using json_fields::strictText;

User User::fromJson(const QJsonObject& json) {
    User user;
    user.id = strictText(json, QStringLiteral("id"), QString());
    user.name = strictText(json, QStringLiteral("name"), QString());
    user.phone = strictText(json, QStringLiteral("phone"));
    user.email = strictText(json, QStringLiteral("email"), QString());
    user.profilePhoto = strictText(json, QStringLiteral("profile_photo"));
    // The second key is read only when the first gave nothing. toJson writes the first key alone,
    // so a photo from either source is found there on the next read.
    if (!user.profilePhoto) {
        user.profilePhoto = strictText(json, QStringLiteral("profile_url"));
    }
    user.active = json_fields::strictBool(json, QStringLiteral("active")).value_or(true);
    user.role = strictText(json, QStringLiteral("role"), QString());
    user.memberSince = strictText(json, QStringLiteral("member_since"), QString());
    const QJsonValue lastLogin = json.value(QStringLiteral("last_login"));
    // The field comes as an object or as plain text. {"logged_at": "T"} and "T" both give
    // lastLogin "T", so readers of the text need not know the shape, but only the object sets
    // lastLoginInfo.
    if (lastLogin.isObject()) {
        auto info =
            std::make_shared<const LastLoginInfo>(LastLoginInfo::fromJson(lastLogin.toObject()));
        user.lastLogin = info->loggedAt;
        user.lastLoginInfo = std::move(info);
    } else {
        user.lastLogin = strictText(json, QStringLiteral("last_login"), QString());
    }
    const QJsonValue devices = json.value(QStringLiteral("active_devices"));
    // Shapes are skipped here, not rejected: a value that is no list gives no devices, and items
    // that are no objects are dropped.
    if (devices.isArray()) {
        for (const QJsonValue& device : devices.toArray()) {
            if (device.isObject()) {
                user.activeDevices.append(std::make_shared<const ActiveDevice>(
                    ActiveDevice::fromJson(device.toObject())));
            }
        }
    }
    user.isTolvikConnected = json_fields::strictBool(json, QStringLiteral("is_tolvik_connected"));
    return user;
}

QJsonObject User::toJson() const {
    QJsonArray devices;
    for (const std::shared_ptr<const ActiveDevice>& device : activeDevices) {
        devices.append(device->toJson());
    }
    // The last login goes out in the shape it came in, as an object when the record is held and as
    // text otherwise, so fromJson rebuilds both fields.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), json_fields::orNull(phone)},
        {QStringLiteral("email"), email},
        {QStringLiteral("profile_photo"), json_fields::orNull(profilePhoto)},
        {QStringLiteral("active"), active},
        {QStringLiteral("role"), role},
        {QStringLiteral("member_since"), memberSince},
        {QStringLiteral("last_login"),
         lastLoginInfo ? QJsonValue(lastLoginInfo->toJson()) : QJsonValue(lastLogin)},
        {QStringLiteral("active_devices"), devices},
        {QStringLiteral("is_tolvik_connected"),
         isTolvikConnected ? QJsonValue(*isTolvikConnected) : QJsonValue(QJsonValue::Null)},
    };
}

User User::copyWith(const QString& newId) const {
    User copy = *this;
    copy.id = newId;
    return copy;
}

bool User::operator==(const User& other) const {
    return id == other.id && name == other.name && phone == other.phone && email == other.email &&
           profilePhoto == other.profilePhoto && active == other.active && role == other.role &&
           memberSince == other.memberSince && lastLogin == other.lastLogin &&
           isTolvikConnected == other.isTolvikConnected && lastLoginInfo == other.lastLoginInfo &&
           activeDevices == other.activeDevices;
}

// Must cover no field that operator== ignores, or equal users could hash differently. An absent
// phone hashes like an empty one; that is only a collision, as the two still compare unequal.
size_t qHash(const User& user, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, user.id);
    seed = combine(seed, user.name);
    seed = combine(seed, user.phone.value_or(QString()));
    seed = combine(seed, user.email);
    seed = combine(seed, user.profilePhoto.value_or(QString()));
    seed = combine(seed, user.active);
    seed = combine(seed, user.role);
    seed = combine(seed, user.memberSince);
    seed = combine(seed, user.lastLogin);
    // Keeps the three states apart: -1 for unset, 0 for false, 1 for true.
    seed = combine(seed, user.isTolvikConnected.has_value() ? int(*user.isTolvikConnected) : -1);
    seed = combine(seed, reinterpret_cast<quintptr>(user.lastLoginInfo.get()));
    for (const std::shared_ptr<const ActiveDevice>& device : user.activeDevices) {
        seed = combine(seed, reinterpret_cast<quintptr>(device.get()));
    }
    return seed;
}
