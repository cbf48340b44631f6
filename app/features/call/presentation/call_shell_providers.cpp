/*
 * Decides whether calls are available for the current company and logs how it got there. The
 * decision is recomputed when the session changes. A small record held by a separate provider
 * carries the previous outcome over, so that a loss of calls can be logged with its cause.
 */
#include "features/call/presentation/call_shell_providers.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"

#include <memory>

namespace {

// What isWazoConfiguredProvider logged last, kept across its evaluations.
struct WazoLastLogged {
    // None before the first evaluation, which therefore never reports calls as lost.
    std::optional<bool> value;
    std::optional<QString> companyId;
};

// Hands out a pointer, so the record can be updated in place without notifying anyone.
const Provider<std::shared_ptr<WazoLastLogged>>
    wazoConfiguredLastLoggedProvider([](Ref&) { return std::make_shared<WazoLastLogged>(); },
                                     {.name = "wazoConfiguredLastLogged"});

// Keeps "not known" apart from false in the log.
QString wazoFlagText(std::optional<bool> flag) {
    if (!flag) {
        return QStringLiteral("null");
    }
    return *flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

const Provider<bool> isWazoConfiguredProvider(
    [](Ref& ref) {
        const SessionState& session = ref.watch(sessionProvider).state();
        const std::optional<Company>& current = session.currentCompany;
        std::optional<bool> listed;
        bool value = false;
        if (current) {
            // The list is the copy the company list refreshes, so it wins.
            for (const Company& company : session.companies) {
                // The first test keeps a listed company without an id from matching a current
                // company without one, since two empty optionals compare equal.
                if (company.id && company.id == current->id) {
                    listed = company.isWazoConfigured;
                    break;
                }
            }
            // Listed false with current true gives false; a company missing from the list uses its
            // own flag.
            value = listed.value_or(current->isWazoConfigured);
        }
        const std::shared_ptr<WazoLastLogged> last = ref.read(wazoConfiguredLastLoggedProvider);
        const std::optional<QString> companyId = current ? current->id : std::nullopt;
        QString line =
            QStringLiteral("isWazoConfigured=") + wazoFlagText(value) +
            QStringLiteral(" company=") +
            (current ? current->id.value_or(QString()) : QStringLiteral("null")) +
            QStringLiteral(" listed=") + wazoFlagText(listed) + QStringLiteral(" current=") +
            wazoFlagText(current ? std::optional<bool>(current->isWazoConfigured) : std::nullopt) +
            QStringLiteral(" companies=") + QString::number(session.companies.size());
        // True just for a change from on to off: a first evaluation or a repeated off adds no
        // reason.
        if (last->value.value_or(false) && !value) {
            // Calls vanish here: say which session change took them away.
            QString reason;
            if (!current) {
                reason = QStringLiteral("no current company");
            } else if (companyId != last->companyId) {
                reason = QStringLiteral("switched from company ") +
                         last->companyId.value_or(QStringLiteral("null"));
            } else if (listed == false) {
                reason = QStringLiteral("the company list says it has no PBX");
            } else {
                reason = QStringLiteral("the company has no PBX any more");
            }
            line += QStringLiteral(" calls off: ") + reason;
        }
        // Updated after the comparison above, which needs the previous values.
        last->value = value;
        last->companyId = companyId;
        devLog(line, QStringLiteral("isWazoConfiguredProvider"));
        return value;
    },
    {.name = "isWazoConfigured"});

const NotifierProvider<ValueNotifier<int>>
    phoneSectionRequestsProvider({.name = "phoneSectionRequests"});
