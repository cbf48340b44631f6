#include "features/member/data/models/parse_company_member_rows.h"

#include "features/company/domain/json_fields.h"
#include "utils/background/background_slices.h"

QList<CompanyMember> parseCompanyMemberRows(const QList<QJsonObject>& rows) {
    QList<CompanyMember> members;
    members.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        members.append(CompanyMember::fromJson(row));
    }
    return members;
}

QCoro::Task<QList<CompanyMember>> parseCompanyMemberRowsInBackground(QList<QJsonObject> rows,
                                                                     const char* label) {
    // Below this a slice costs more to hand over than it saves.
    constexpr qsizetype kMemberRowsMinSlice = 250;
    std::function<QList<CompanyMember>(qsizetype, qsizetype)> work = [rows, label](qsizetype from,
                                                                                   qsizetype to) {
        try {
            return parseCompanyMemberRows(rows.mid(from, to - from));
        } catch (const JsonShapeError& error) {
            throw JsonShapeError(QStringLiteral("%1: rows from %2: ")
                                     .arg(QLatin1String(label))
                                     .arg(from)
                                     .toStdString() +
                                 error.what());
        }
    };
    QCoro::Task<QList<CompanyMember>> parsing =
        runSlicesInBackground(rows.size(), kMemberRowsMinSlice, std::move(work));
    QList<CompanyMember> members = co_await std::move(parsing);
    co_return members;
}
