#include "features/company/presentation/current_company_notifier.h"

#include "core/logging/dev_log.h"
#include "core/session/session_scope_controller.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

namespace {

const QString kCurrentCompanyKey = QStringLiteral("current_company");

void logCompany(const QString& message) {
    devLog(message, QStringLiteral("CurrentCompanyNotifier"));
}

QString companyJsonText(const Company& company) {
    return QString::fromUtf8(QJsonDocument(company.toJson()).toJson(QJsonDocument::Compact));
}

std::optional<Company> loadStoredCompany(const SharedPrefUtils* prefs) {
    if (!prefs || !prefs->isLoaded()) {
        return std::nullopt;
    }
    const std::optional<QString> stored = prefs->getString(kCurrentCompanyKey);
    if (!stored || stored->isEmpty()) {
        return std::nullopt;
    }
    try {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            throw std::runtime_error(error.error != QJsonParseError::NoError
                                         ? error.errorString().toStdString()
                                         : "not a JSON object");
        }
        return Company::fromJson(document.object());
    } catch (const std::exception& error) {
        logCompany(QStringLiteral("failed to parse persisted current company: ") +
                   QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

} // namespace

bool CurrentCompanyState::operator==(const CurrentCompanyState& other) const {
    if (company.has_value() != other.company.has_value()) {
        return false;
    }
    return !company || company->sameContent(*other.company);
}

CurrentCompanyNotifier::~CurrentCompanyNotifier() {
    *alive_ = false;
}

CurrentCompanyState CurrentCompanyNotifier::build(Ref& ref) {
    prefs_ = SharedPrefUtils::instance();
    scopeController_ = ref.read(sessionScopeControllerProvider);
    SessionNotifier* session = &ref.read(sessionProvider);
    // Both live in the same container, which outlives this notifier's use of them.
    onChanged_ = [session](const Company& company) { session->updateCurrentCompany(company); };
    sessionCompany_ = [session] { return session->state().currentCompany; };
    return CurrentCompanyState{loadStoredCompany(prefs_.get())};
}

QCoro::Task<Result<SwitchCompanyResult>>
CurrentCompanyNotifier::switchCompanyAndReset(Company company) {
    if (state().company && state().company->id == company.id) {
        logCompany(QStringLiteral("skipping switch — already on \"%1\"")
                       .arg(company.name.value_or(QString())));
        co_return Success<SwitchCompanyResult>{SwitchCompanyResult{company}};
    }
    std::shared_ptr<SessionScopeController> controller = scopeController_;
    QCoro::Task<Result<SwitchCompanyResult>> switching = switchCompany(company);
    const Result<SwitchCompanyResult> result = co_await switching;
    if (const Failure* failure = result.failure()) {
        logCompany(QStringLiteral("switch failed, scope not reset: ") + failure->message);
        co_return result;
    }
    // Deferred so the caller finishes on the old container before it is replaced.
    QTimer::singleShot(0, QCoreApplication::instance(), [controller] {
        if (controller) {
            controller->reset();
        }
    });
    co_return result;
}

QCoro::Task<Result<SwitchCompanyResult>> CurrentCompanyNotifier::switchCompany(Company company) {
    // The notifier may go with its container while the request runs.
    // Read when needed: the notifier also serves edits and role updates, which need no API.
    std::shared_ptr<SwitchCompanyUseCase> useCase;
    try {
        useCase = ref().read(switchCompanyUseCaseProvider);
    } catch (const std::exception& error) {
        logCompany(QStringLiteral("switch unavailable: ") + QString::fromUtf8(error.what()));
        co_return Failure{QStringLiteral("unexpected_error"), std::current_exception()};
    }
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<Result<SwitchCompanyResult>> call = useCase->call(company);
    const Result<SwitchCompanyResult> result = co_await call;
    if (!*alive) {
        co_return result;
    }
    if (const auto* success = result.success()) {
        setState(CurrentCompanyState{success->data.company});
    }
    co_return result;
}

QCoro::Task<void> CurrentCompanyNotifier::updateCurrentCompany(Company company) {
    setState(CurrentCompanyState{company});
    std::shared_ptr<SharedPrefUtils> prefs = prefs_;
    std::function<void(const Company&)> onChanged = onChanged_;
    const std::shared_ptr<bool> alive = alive_;
    if (prefs && prefs->isLoaded()) {
        QCoro::Task<bool> write = prefs->saveString(kCurrentCompanyKey, companyJsonText(company));
        co_await write;
    }
    // The session lives in the same container: gone with it when this notifier is.
    if (*alive && onChanged) {
        onChanged(company);
    }
}

QCoro::Task<void> CurrentCompanyNotifier::updateCurrentCompanyRole(Role role) {
    std::optional<Company> company = sessionCompany_ ? sessionCompany_() : std::nullopt;
    if (!company) {
        company = state().company;
    }
    if (!company) {
        logCompany(QStringLiteral("updateCurrentCompanyRole skipped — no current company"));
        co_return;
    }
    const Company updated = company->copyWith({.role = role, .roleName = role.name});
    QCoro::Task<void> update = updateCurrentCompany(updated);
    co_await update;
}
