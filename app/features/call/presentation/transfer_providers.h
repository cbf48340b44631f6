#pragma once

#include "features/call/domain/entities/call_presence.h"
#include "features/call/domain/entities/call_transfer_mode.h"
#include "features/member/domain/entities/company_member.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QHash>
#include <QList>
#include <QString>

// The recipient search as typed; empty each time the picker opens.
extern const NotifierProvider<ValueNotifier<QString>> transferSearchQueryProvider;

// The members offered as transfer recipients, in roster order: never the signed-in user;
// with a query, those whose lower-cased name or phone number (as typed) holds it. The
// roster's loading and failure pass through.
extern const Provider<AsyncValue<QList<CompanyMember>>> transferCandidatesProvider;

// The call presence of every roster member (the unfiltered roster), by user id; empty
// without a PBX or a roster. Fetched again when the roster or the PBX flag changes.
class TransferPresencesNotifier : public AsyncNotifier<QHash<QString, CallPresence>> {
protected:
    QCoro::Task<QHash<QString, CallPresence>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<TransferPresencesNotifier> transferPresencesProvider;
// The presences as the recipient list reads them: none until the first answer and after a
// first failure; the previous answer while a later request runs or after it failed.
QHash<QString, CallPresence>
transferPresencesOf(const AsyncValue<QHash<QString, CallPresence>>& presences);

// The mode picked in the options sheet; `attended` each time it opens.
extern const NotifierProvider<ValueNotifier<CallTransferMode>> transferModeChoiceProvider;
