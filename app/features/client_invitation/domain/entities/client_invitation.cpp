/*
 * Holds the text forms of the invitation enums and the small queries on lookups and terms. Reading
 * a text never fails: what is not recognised becomes a default value.
 */
#include "features/client_invitation/domain/entities/client_invitation.h"

#include <algorithm>

QString client_invitation_status_api::apiValue(ClientInvitationStatus status) {
    switch (status) {
    case ClientInvitationStatus::invited:
        return QStringLiteral("invited");
    case ClientInvitationStatus::approved:
        return QStringLiteral("approved");
    case ClientInvitationStatus::revoked:
        return QStringLiteral("revoked");
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return QStringLiteral("invited");
}

ClientInvitationStatus client_invitation_status_api::fromApi(const std::optional<QString>& text) {
    // Matching goes through apiValue, so each spelling is written once. A new enumerator must also
    // join this list, or its text would read as invited. Case counts: "Approved" is not a match.
    for (const ClientInvitationStatus status :
         {ClientInvitationStatus::invited, ClientInvitationStatus::approved,
          ClientInvitationStatus::revoked}) {
        if (text && *text == apiValue(status)) {
            return status;
        }
    }
    return ClientInvitationStatus::invited;
}

QString client_template_access_api::apiValue(ClientTemplateAccess access) {
    return access == ClientTemplateAccess::selected ? QStringLiteral("selected")
                                                    : QStringLiteral("all");
}

ClientTemplateAccess client_template_access_api::fromApi(const std::optional<QString>& text) {
    return text && *text == QLatin1String("selected") ? ClientTemplateAccess::selected
                                                      : ClientTemplateAccess::all;
}

QList<ClientCompanyOption> ClientCompanyLookup::selectable() const {
    QList<ClientCompanyOption> open;
    for (const ClientCompanyOption& option : companies) {
        if (!option.alreadyLinked) {
            open.append(option);
        }
    }
    return open;
}

bool ClientCompanyLookup::allAlreadyLinked() const {
    // std::all_of is true for an empty list, so without the first test a lookup with no companies
    // would count as fully linked.
    return !companies.isEmpty() &&
           std::all_of(companies.cbegin(), companies.cend(),
                       [](const ClientCompanyOption& option) { return option.alreadyLinked; });
}

std::optional<ClientTermsTranslation> ClientTerms::resolve(const QString& languageCode) const {
    // Codes are compared whole. With "de" and "en" available, "de" gives German but "de_AT" gives
    // English; with only "de" and "ja", "fr" gives German, the first in the list.
    for (const QString& wanted : {languageCode, QStringLiteral("en")}) {
        for (const ClientTermsTranslation& translation : translations) {
            if (translation.language == wanted) {
                return translation;
            }
        }
    }
    if (translations.isEmpty()) {
        return std::nullopt;
    }
    return translations.first();
}
