/*
 * Declares the asynchronous source of the role list; what build() returns or fails with reaches
 * the pages as the notifier's loading, value or error state.
 */
#pragma once

#include "features/role_permission/domain/entities/role_list_item.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The current company's roles; "company_information_not_available" without a company.
class RoleListNotifier : public AsyncNotifier<QList<RoleListItem>> {
public:
    static constexpr char logName[] = "RoleListProvider";

protected:
    QCoro::Task<QList<RoleListItem>> build(Ref& ref) override;
};
