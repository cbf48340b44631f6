#include "features/company/presentation/company_controller.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/data/company_repository.h"
#include "features/company/data/reply_log_text.h"
#include "features/company/presentation/company_providers.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/provider_container.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kCreateFailed = QStringLiteral("Failed to create company");
const QString kCreationRunning = QStringLiteral("A company is already being created");

// The new company from the reply's "company" member; nothing without an id.
std::optional<Company> createdCompany(const QJsonValue& reply) {
    if (!reply.isObject()) {
        return std::nullopt;
    }
    const QJsonObject company = reply.toObject().value(QLatin1String("company")).toObject();
    const QString id = json_fields::lenientTextOrNumber(company.value(QLatin1String("id")),
                                                        json_fields::NumberText::seventeenDigits);
    if (id.isEmpty()) {
        return std::nullopt;
    }
    Company created;
    created.id = id;
    const QString name = json_fields::lenientTextOrNumber(company.value(QLatin1String("name")),
                                                          json_fields::NumberText::seventeenDigits);
    if (!name.isEmpty()) {
        created.name = name;
    }
    return created;
}

} // namespace

CompanyState CompanyState::copyWith(bool loading, std::optional<Company> company,
                                    std::optional<QString> nextError,
                                    std::optional<QString> nextSuccess) const {
    return {loading, company ? std::move(company) : currentCompany, std::move(nextError),
            std::move(nextSuccess)};
}

bool CompanyState::operator==(const CompanyState& other) const {
    const bool sameCompany =
        currentCompany.has_value() == other.currentCompany.has_value() &&
        (!currentCompany || currentCompany->sameContent(*other.currentCompany));
    return isLoading == other.isLoading && sameCompany && error == other.error &&
           successMessage == other.successMessage;
}

CompanyController::~CompanyController() = default;

CompanyState CompanyController::build(Ref& ref) {
    repository_ = ref.watch(companyRepositoryProvider);
    return {};
}

QCoro::Task<Result<QJsonValue>> CompanyController::createCompany(QString name) {
    // One creation at a time: a second would make a second company.
    if (state().isLoading) {
        co_return Failure{kCreationRunning};
    }
    setState(state().copyWith(true));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        const QString message = QStringLiteral("Company name cannot be empty");
        setState(state().copyWith(false, std::nullopt, message));
        co_return Failure{message};
    }
    const LifetimeToken alive = guard();
    ProviderContainer& container = ref().container();
    try {
        std::shared_ptr<CompanyRepository> repository = repository_;
        QCoro::Task<Result<QJsonValue>> request = repository->createCompany(trimmed);
        const Result<QJsonValue> result = co_await request;
        const QJsonValue reply = result.dataOr(QJsonValue());
        devLogAs<CompanyController>(
            QStringLiteral("result creating company: ") +
            (result.isSuccess() ? replyLogText(reply) : result.error().value_or(QString())));
        if (!alive) {
            co_return result;
        }
        if (const Failure* failure = result.failure()) {
            setState(state().copyWith(false, std::nullopt, failure->message));
            co_return result;
        }
        const std::optional<Company> company = createdCompany(reply);
        if (!company) {
            // Nothing is stored: the session cannot use a company it cannot address.
            devLogAs<CompanyController>(QStringLiteral("creation reply carries no company id"));
            setState(state().copyWith(false, std::nullopt, kCreateFailed));
            co_return Failure{kCreateFailed};
        }
        if (const std::shared_ptr<SharedPrefUtils> prefs = SharedPrefUtils::instance();
            prefs && prefs->isLoaded()) {
            QCoro::Task<bool> write = prefs->saveBool(QStringLiteral("has_company"), true);
            co_await write;
        }
        if (!alive) {
            co_return result;
        }
        devLogAs<CompanyController>(QStringLiteral("current company: ") +
                                    compactJsonText(company->toJson()));
        // Adds it to the session's companies, makes it current and stores both.
        container.read(sessionProvider).onCompanyCreated(*company);
        setState(state().copyWith(false, company, std::nullopt,
                                  QStringLiteral("Company created successfully")));
        co_return result;
    } catch (...) {
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLogAs<CompanyController>(QStringLiteral("error creating company: ") + message);
        if (alive) {
            setState(state().copyWith(false, std::nullopt, message));
        }
        co_return Failure{message, std::current_exception()};
    }
}

const NotifierProvider<CompanyController> companyControllerProvider({.name = "companyController"});
