#pragma once

#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

// Each row through CompanyMember::fromJson, in order; the first row that does not parse
// fails the whole list with JsonShapeError.
QList<CompanyMember> parseCompanyMemberRows(const QList<QJsonObject>& rows);

// The same on pool threads, so a whole roster never stalls the UI; an empty list is
// answered at once. `label` names the work in the failure it rethrows.
QCoro::Task<QList<CompanyMember>> parseCompanyMemberRowsInBackground(QList<QJsonObject> rows,
                                                                     const char* label);
