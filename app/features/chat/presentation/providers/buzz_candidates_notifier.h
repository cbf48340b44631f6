#pragma once

#include "features/member/domain/entities/company_member.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The members of a conversation who can be buzzed, the signed-in user left out: the cached
// mentionable users, fetched when none are cached. A failed fetch fails with its text.
class BuzzCandidatesNotifier : public AsyncNotifier<QList<CompanyMember>> {
public:
    explicit BuzzCandidatesNotifier(QString slug) : slug_(std::move(slug)) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref& ref) override;

private:
    QString slug_;
};
