/*
 * Loads the company list for the current token and reconciles it with the copy in the session. A
 * successful fetch replaces that copy only where sameCompanies finds a difference, and resets the
 * stale counter; a failed one raises the counter and serves the copy, or throws when the copy is
 * empty. The token is watched, so a change of token runs the build again, while the repository and
 * the session are only read.
 */
#include "features/company/presentation/company_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/data/company_repository.h"
#include "features/company/presentation/company_providers.h"
#include "features/company/presentation/current_company_providers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

QByteArray listJson(const QList<Company>& companies) {
    QJsonArray array;
    for (const Company& company : companies) {
        array.append(company.toJson());
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

bool sameCompanies(const QList<Company>& stored, const QList<Company>& fetched) {
    if (stored.size() != fetched.size()) {
        return false;
    }
    // Order counts: the same two companies swapped compare as different. A field that toJson
    // leaves out cannot make a difference here.
    return listJson(stored) == listJson(fetched);
}

QCoro::Task<QList<Company>> CompanyListNotifier::build(Ref& ref) {
    const AsyncValue<std::optional<QString>>& token = ref.watch(tokenProvider);
    if (!token.hasValue() || !token.value() || token.value()->isEmpty()) {
        co_return QList<Company>{};
    }
    const std::shared_ptr<CompanyRepository> repository = ref.read(companyRepositoryProvider);
    // Deleted when this build is replaced or the provider goes.
    const QPointer<QObject> build = ref.lifetime();
    QCoro::Task<Result<QList<Company>>> request = repository->getCompanies();
    const Result<QList<Company>> result = co_await request;
    // The token may have changed during the request; a late reply must not overwrite the session
    // with the list of the earlier token.
    if (!build || !ref.mounted()) {
        co_return QList<Company>{};
    }
    SessionNotifier& session = ref.read(sessionProvider);
    if (const auto* success = result.success()) {
        const QList<Company> fetched = success->data;
        if (!sameCompanies(session.state().companies, fetched)) {
            session.updateCompanies(fetched);
        }
        ref.read(companyListStaleGenProvider).set(0);
        co_return fetched;
    }
    const QString message = result.failure()->message;
    const QList<Company> stored = session.state().companies;
    if (stored.isEmpty()) {
        throw ApiMessageException(message);
    }
    // Counts failed fetches since the last good one: from 0, two failures in a row give 2, and the
    // next success sets 0 again.
    ref.read(companyListStaleGenProvider).increment();
    devLog(QStringLiteral("serving %1 persisted companies — %2").arg(stored.size()).arg(message),
           QStringLiteral("CompanyList"));
    co_return stored;
}
