#include "features/call/presentation/call_shell_providers.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"

#include <QVBoxLayout>

void SipPhoneNotifier::openPermissionSettings() {
    devLog(QStringLiteral("app settings screen did not open"), QStringLiteral("CallPermission"));
}

const NotifierProvider<SipPhoneNotifier> sipPhoneProvider({.name = "sipPhone"});

const Provider<std::monostate> callToneProvider([](Ref&) { return std::monostate{}; },
                                                {.name = "callTone"});

const Provider<bool> isWazoConfiguredProvider(
    [](Ref& ref) {
        const SessionState& session = ref.watch(sessionProvider).state();
        const std::optional<Company> current = ref.watch(currentCompanyProvider);
        if (!current) {
            return false;
        }
        for (const Company& company : session.companies) {
            if (company.id && company.id == current->id) {
                return company.isWazoConfigured;
            }
        }
        return session.currentCompany ? session.currentCompany->isWazoConfigured
                                      : current->isWazoConfigured;
    },
    {.name = "isWazoConfigured"});

CallWindowHost::CallWindowHost(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("callWindowHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}
