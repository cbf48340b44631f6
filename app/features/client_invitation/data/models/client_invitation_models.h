#pragma once

#include "features/client_invitation/domain/entities/client_invitation.h"

#include <QJsonArray>
#include <QJsonObject>

// Readers of the client invitation replies. A text or boolean key of the wrong JSON kind,
// or a `templates` that is neither a list nor null, throws JsonShapeError; `companies`,
// `items` and `agreement` of the wrong kind read as empty.
struct ClientInvitationModel {
    // A missing or unreadable `created_at` is the Unix epoch (`dateOrEpoch`).
    static ClientInvitation fromJson(const QJsonObject& json);
};

struct ClientCompanyOptionModel {
    static ClientCompanyOption fromJson(const QJsonObject& json);
};

struct ClientCompanyLookupModel {
    static ClientCompanyLookup fromJson(const QJsonObject& json);
};

struct ClientTermsClauseModel {
    static ClientTermsClause fromJson(const QJsonObject& json);
};

struct ClientTermsTranslationModel {
    static ClientTermsTranslation fromJson(const QJsonObject& json);
};

struct ClientTermsModel {
    // Rows that are not objects and translations without a language are left out.
    static ClientTerms fromRows(const QJsonArray& rows);
};
