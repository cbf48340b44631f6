#pragma once

#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ask {

// Starts the company assistant chat and yields its slug (none without a company). Runs anew
// each time it is built and never retries; a failure leaves the slug, the created flag, the
// clean-up option and the selected chat as they were.
class PersonalChatInitNotifier : public AsyncNotifier<std::optional<QString>> {
public:
    static constexpr char failed[] = "Personal chat initialization failed";
    static constexpr char privateType[] = "private";

protected:
    QCoro::Task<std::optional<QString>> build(Ref& ref) override;
};

} // namespace ask
