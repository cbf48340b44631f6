#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Each company's member roster as the server's rows; one row per company and member.
class CachedCompanyMembersTable {
public:
    static constexpr const char* tableName = "cached_company_members";

    static QString declaration() {
        return QStringLiteral("company_id TEXT NOT NULL, "
                              "member_id TEXT NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (company_id, member_id)");
    }
};

struct CachedCompanyMemberRow {
    QString companyId;
    QString memberId;
    // The server's row as one JSON text.
    QString rawJson;
    QDateTime cachedAt;

    bool operator==(const CachedCompanyMemberRow&) const = default;
};

// A row to write; an insert needs all four values (the table refuses a missing one).
struct CachedCompanyMembersCompanion {
    std::optional<QString> companyId;
    std::optional<QString> memberId;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;

    bool operator==(const CachedCompanyMembersCompanion&) const = default;
};
