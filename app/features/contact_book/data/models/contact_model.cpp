#include "features/contact_book/data/models/contact_model.h"

#include "core/types/json_fields.h"
#include "features/attachment/domain/entities/attachment_model.h"
#include "features/contact_book/domain/entities/contact_phone_normalizer.h"

#include <QJsonArray>

namespace {

using namespace json_fields;

QString text(const QJsonObject& json, const char* key) {
    return strictText(json, QLatin1String(key)).value_or(QString());
}

bool flag(const QJsonObject& json, const char* key, bool fallback = false) {
    return strictBool(json, QLatin1String(key)).value_or(fallback);
}

std::optional<QString> nonEmpty(const QString& value) {
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

bool present(const QJsonObject& json, const char* key) {
    return !isMissing(json.value(QLatin1String(key)));
}

QStringList secondaryPhonesOf(const QJsonObject& json) {
    QStringList phones;
    if (present(json, "channels")) {
        const QJsonValue channels = json.value(QLatin1String("channels"));
        for (const QJsonValue& entry : channels.toArray()) {
            const QJsonObject channel = entry.toObject();
            const QJsonValue value = channel.value(QLatin1String("value"));
            if (channel.value(QLatin1String("type")).toString() == QLatin1String("phone") &&
                value.isString() && !value.toString().isEmpty()) {
                phones.append(value.toString());
            }
        }
        return phones;
    }
    return lenientTextArray(json.value(QLatin1String("secondary_phones")));
}

QString townshipOf(const QJsonValue& township) {
    if (township.isObject()) {
        const QJsonObject object = township.toObject();
        for (const char* key : {"name_en", "name_mm"}) {
            const QJsonValue name = object.value(QLatin1String(key));
            if (name.isString()) {
                return name.toString().trimmed();
            }
        }
        return QString();
    }
    return township.isString() ? township.toString().trimmed() : QString();
}

std::optional<Attachment> businessCardOf(const QJsonValue& card) {
    if (card.isObject()) {
        return AttachmentModel::fromJson(card.toObject());
    }
    for (const QJsonValue& element : card.toArray()) {
        if (element.isObject()) {
            return AttachmentModel::fromJson(element.toObject());
        }
    }
    return std::nullopt;
}

} // namespace

ContactAccount ContactUserModel::fromJson(const QJsonObject& json) {
    return ContactAccount{
        .id = text(json, "id"),
        .name = text(json, "name"),
        .profile = nonEmpty(text(json, "profile")),
    };
}

Contact ContactModel::fromJson(const QJsonObject& json) {
    Contact contact;
    if (const std::optional<QJsonObject> user = lenientObject(json, QStringLiteral("user"))) {
        contact.account = ContactUserModel::fromJson(*user);
    }
    if (const std::optional<QJsonObject> owner = lenientObject(json, QStringLiteral("owner"))) {
        contact.owner = ContactUserModel::fromJson(*owner);
    }
    contact.id = text(json, "id");
    contact.name = text(json, "name");
    contact.username = text(json, "username");
    contact.phone =
        ContactPhoneNormalizer::normalize(strictText(json, QStringLiteral("phone"))).value_or("");
    for (const QString& phone : secondaryPhonesOf(json)) {
        if (const std::optional<QString> normalized = ContactPhoneNormalizer::normalize(phone)) {
            contact.secondaryPhones.append(*normalized);
        }
    }
    contact.email = text(json, "email");
    contact.companyName = nonEmpty(text(json, "company_name").trimmed());
    contact.postcode = townshipOf(json.value(QLatin1String("township")));
    contact.address = text(json, "address").trimmed();
    contact.status = contact_status::fromWire(text(json, "status"));
    contact.conversationSlug = nonEmpty(text(json, "conversation_slug"));
    contact.isExternal = flag(json, "is_external");
    contact.isInternalUser = flag(json, "is_internal_user");
    contact.sharedWithCompany = flag(json, "shared_with_company");
    contact.canManage = flag(json, "can_manage", true);
    contact.isArchived = flag(json, "is_archived");
    contact.archivedAt = textTime(json, QStringLiteral("archived_at"));
    contact.createdAt = textTime(json, QStringLiteral("created_at"));
    contact.updatedAt = textTime(json, QStringLiteral("updated_at"));
    contact.businessCard = businessCardOf(json.value(QLatin1String("business_card")));
    return contact;
}

CompanyMemberConversationModel CompanyMemberConversationModel::fromJson(const QJsonObject& json) {
    return CompanyMemberConversationModel{
        .slug = text(json, "slug"),
        .isExternalEnabled = flag(json, "is_external_enabled"),
    };
}

Contact CompanyMemberContactModel::fromJson(const QJsonObject& json) {
    Contact member;
    member.id = text(json, "id");
    member.name = text(json, "name");
    member.email = text(json, "email");
    member.phone = text(json, "phone");
    const std::optional<QString> profile = nonEmpty(text(json, "profile"));
    if (const std::optional<QJsonObject> role = lenientObject(json, QStringLiteral("role"))) {
        member.role = text(*role, "name");
        member.systemType = strictText(*role, QStringLiteral("system_type"));
    }
    member.status = contact_status::fromWire(text(json, "status"));
    member.account = ContactAccount{.id = member.id, .name = member.name, .profile = profile};
    if (const std::optional<QJsonObject> conversation =
            lenientObject(json, QStringLiteral("conversation"))) {
        const CompanyMemberConversationModel chat =
            CompanyMemberConversationModel::fromJson(*conversation);
        member.conversationSlug = nonEmpty(chat.slug);
        member.isExternal = chat.isExternalEnabled;
    }
    member.isInternalUser = true;
    return member;
}
