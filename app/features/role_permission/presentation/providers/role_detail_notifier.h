#pragma once

#include "features/role_permission/domain/entities/role_detail.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One role by id, asked with the company's id once the current company is known.
class RoleDetailNotifier : public AsyncNotifier<RoleDetail> {
public:
    explicit RoleDetailNotifier(QString roleId) : roleId_(std::move(roleId)) {}

protected:
    QCoro::Task<RoleDetail> build(Ref& ref) override;

private:
    QString roleId_;
};
