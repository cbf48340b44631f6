/*
 * Holds the slug that its build, an async one, uses to produce the list of external invitations of
 * one conversation as observable state.
 */
#pragma once

#include "features/member/domain/entities/conversation_member.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ExternalInvitationsNotifier : public AsyncNotifier<QList<ExternalInvitation>> {
public:
    explicit ExternalInvitationsNotifier(QString slug) : slug_(std::move(slug)) {}

protected:
    QCoro::Task<QList<ExternalInvitation>> build(Ref& ref) override;

private:
    QString slug_;
};
