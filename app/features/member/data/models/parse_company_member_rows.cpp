/*
 * Turns raw roster rows into members, either directly or in slices on pool threads. The background
 * path wraps the direct parser in a range function, which the slice runner spreads over the pool
 * and whose partial lists it joins. A row that does not parse throws through both layers to the
 * awaiting caller, so no partial roster comes back.
 */
#include "features/member/data/models/parse_company_member_rows.h"

#include "core/types/json_fields.h"
#include "utils/background/background_slices.h"

#include <memory>

QList<CompanyMember> parseCompanyMemberRows(const QList<QJsonObject>& rows) {
    QList<CompanyMember> members;
    members.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        members.append(CompanyMember::fromJson(row));
    }
    return members;
}

QCoro::Task<QList<CompanyMember>>
runCompanyMemberSlices(qsizetype count,
                       std::function<QList<CompanyMember>(qsizetype, qsizetype)> work) {
    // Below this a slice costs more to hand over than it saves.
    constexpr qsizetype kMemberRowsMinSlice = 250;
    // Each slice's list travels behind a pointer: the pool's copy of a result keeps the
    // pointer shared, while the list itself stays unshared and can be moved.
    using MemberSlice = std::shared_ptr<QList<CompanyMember>>;
    std::function<QList<MemberSlice>(qsizetype, qsizetype)> sliced =
        [work = std::move(work)](qsizetype from, qsizetype to) {
            return QList<MemberSlice>{std::make_shared<QList<CompanyMember>>(work(from, to))};
        };
    QCoro::Task<QList<MemberSlice>> running =
        runSlicesInBackground(count, kMemberRowsMinSlice, std::move(sliced));
    const QList<MemberSlice> slices = co_await std::move(running);
    QList<CompanyMember> members;
    // One member per index is expected, so the joined list need not grow while the slices are
    // appended.
    members.reserve(count);
    for (const MemberSlice& slice : slices) {
        members.append(std::move(*slice));
    }
    co_return members;
}

QCoro::Task<QList<CompanyMember>> parseCompanyMemberRowsInBackground(QList<QJsonObject> rows,
                                                                     const char* label) {
    // The closure owns its rows, but `label` is a bare pointer and must outlive the work; a string
    // literal does.
    std::function<QList<CompanyMember>(qsizetype, qsizetype)> work = [rows, label](qsizetype from,
                                                                                   qsizetype to) {
        try {
            // `to` is exclusive: a slice from 250 to 500 takes mid(250, 250), rows 250 to 499.
            return parseCompanyMemberRows(rows.mid(from, to - from));
        } catch (const JsonShapeError& error) {
            // The number is the slice's start, not the failing row's index: a bad row 260 in that
            // slice reports "rows from 250".
            throw JsonShapeError(QStringLiteral("%1: rows from %2: ")
                                     .arg(QLatin1String(label))
                                     .arg(from)
                                     .toStdString() +
                                 error.what());
        }
    };
    QCoro::Task<QList<CompanyMember>> parsing =
        runCompanyMemberSlices(rows.size(), std::move(work));
    QList<CompanyMember> members = co_await std::move(parsing);
    co_return members;
}
