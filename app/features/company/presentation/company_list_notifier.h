#pragma once

#include "features/company/domain/company.h"
#include "framework/state/async_notifier.h"

#include <QList>

// The user's companies, fetched from the server and kept in step with the session's copy;
// a failed fetch is answered from the session's copy when it has one.
class CompanyListNotifier : public AsyncNotifier<QList<Company>> {
protected:
    QCoro::Task<QList<Company>> build(Ref& ref) override;
};

// Whether the stored list and a fetched one are the same: same length and the same JSON,
// company by company in order.
bool sameCompanies(const QList<Company>& stored, const QList<Company>& fetched);
