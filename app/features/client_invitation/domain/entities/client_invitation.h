#pragma once

#include "core/types/page_meta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The state of one invitation; the order is the order of the server's strings.
enum class ClientInvitationStatus { invited, approved, revoked };

namespace client_invitation_status_api {
QString apiValue(ClientInvitationStatus status);
// An exact match, else `invited` (a missing text included).
ClientInvitationStatus fromApi(const std::optional<QString>& text);
} // namespace client_invitation_status_api

// Which templates an accepted client may use.
enum class ClientTemplateAccess { all, selected };

namespace client_template_access_api {
QString apiValue(ClientTemplateAccess access);
// An exact match, else `all`.
ClientTemplateAccess fromApi(const std::optional<QString>& text);
} // namespace client_template_access_api

struct ClientInvitation {
    QString id;
    QString name;
    QString email;
    ClientInvitationStatus status = ClientInvitationStatus::invited;
    QDateTime createdAt;
    std::optional<QDateTime> approvedAt;
    ClientTemplateAccess templateAccess = ClientTemplateAccess::all;
    QStringList templateIds;

    bool operator==(const ClientInvitation&) const = default;
};

struct PaginatedClientInvitations {
    QList<ClientInvitation> invitations;
    PageMeta meta;
};

struct ClientCompanyOption {
    QString id;
    QString name;
    bool alreadyLinked = false;

    bool operator==(const ClientCompanyOption&) const = default;
};

// Which companies an e-mail address leads to.
struct ClientCompanyLookup {
    bool isHostMember = false;
    QList<ClientCompanyOption> companies;

    // The companies that can still be invited.
    QList<ClientCompanyOption> selectable() const;
    // There are companies and every one of them is linked already.
    bool allAlreadyLinked() const;

    bool operator==(const ClientCompanyLookup&) const = default;
};

struct ClientTermsClause {
    QString heading;
    QString body;

    bool operator==(const ClientTermsClause&) const = default;
};

struct ClientTermsTranslation {
    QString language;
    QString title;
    QList<ClientTermsClause> clauses;
    QString agreement;

    bool operator==(const ClientTermsTranslation&) const = default;
};

// The invitation terms in every language the server has.
struct ClientTerms {
    QList<ClientTermsTranslation> translations;

    // The translation of `languageCode`, else the English one, else the first, else none.
    std::optional<ClientTermsTranslation> resolve(const QString& languageCode) const;

    bool operator==(const ClientTerms&) const = default;
};
