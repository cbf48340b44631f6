#include "features/call/presentation/call_shell_providers.h"

#include "client/stack_trace.h"
#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"

#include <memory>

namespace {

// The value isWazoConfiguredProvider logged last, kept across its evaluations.
const Provider<std::shared_ptr<std::optional<bool>>>
    wazoConfiguredLastLoggedProvider([](Ref&) { return std::make_shared<std::optional<bool>>(); },
                                     {.name = "wazoConfiguredLastLogged"});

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
                if (company.id && company.id == current->id) {
                    listed = company.isWazoConfigured;
                    break;
                }
            }
            value = listed.value_or(current->isWazoConfigured);
        }
        const std::shared_ptr<std::optional<bool>> last =
            ref.read(wazoConfiguredLastLoggedProvider);
        QString line =
            QStringLiteral("isWazoConfigured=") + wazoFlagText(value) +
            QStringLiteral(" company=") +
            (current ? current->id.value_or(QString()) : QStringLiteral("null")) +
            QStringLiteral(" listed=") + wazoFlagText(listed) + QStringLiteral(" current=") +
            wazoFlagText(current ? std::optional<bool>(current->isWazoConfigured) : std::nullopt) +
            QStringLiteral(" companies=") + QString::number(session.companies.size());
        if (last->value_or(false) && !value) {
            // Calls vanish here: the trace tells which session change took them away.
            line += QLatin1Char('\n') + faultwick::StackTrace::current().text();
        }
        *last = value;
        devLog(line, QStringLiteral("isWazoConfiguredProvider"));
        return value;
    },
    {.name = "isWazoConfigured"});

const NotifierProvider<ValueNotifier<int>>
    phoneSectionRequestsProvider({.name = "phoneSectionRequests"});
