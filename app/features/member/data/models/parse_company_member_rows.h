#pragma once

#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

#include <functional>

// Each row through CompanyMember::fromJson, in order; the first row that does not parse
// fails the whole list with JsonShapeError.
QList<CompanyMember> parseCompanyMemberRows(const QList<QJsonObject>& rows);

// Runs `work` over [0, count) in slices on the pool and joins the members in order. The
// slices' lists are moved into the result, not copied: a roster's worth of copies would
// cost the UI thread milliseconds.
QCoro::Task<QList<CompanyMember>>
runCompanyMemberSlices(qsizetype count,
                       std::function<QList<CompanyMember>(qsizetype, qsizetype)> work);

// parseCompanyMemberRows on pool threads, so a whole roster never stalls the UI; an empty list is
// answered at once. `label` names the work in the failure it rethrows.
QCoro::Task<QList<CompanyMember>> parseCompanyMemberRowsInBackground(QList<QJsonObject> rows,
                                                                     const char* label);
