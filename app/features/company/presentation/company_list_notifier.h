#pragma once

#include "features/company/domain/company.h"

#include "framework/state/async_notifier.h"
#include "framework/state/notifier.h"

#include <QList>

// Failed list fetches in a row that were answered from the stored list; 0 after a
// successful fetch.
class CompanyListStaleGenNotifier : public Notifier<int> {
public:
    void set(int value) { setState(value); }
    void increment() { setState(state() + 1); }

protected:
    int build(Ref&) override { return 0; }
};

// The user's companies, fetched from the server and kept in step with the session's copy;
// a failed fetch is answered from the session's copy when it has one.
class CompanyListNotifier : public AsyncNotifier<QList<Company>> {
protected:
    QCoro::Task<QList<Company>> build(Ref& ref) override;
};

// Whether the stored list and a fetched one are the same: same length and the same JSON,
// company by company in order.
bool sameCompanies(const QList<Company>& stored, const QList<Company>& fetched);
