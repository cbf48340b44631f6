#pragma once

#include <QString>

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
