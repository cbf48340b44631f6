#include "features/contact_book/data/repositories/contact_book_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/exception_handler.h"

#include <QJsonObject>

QCoro::Task<Result<ContactRecord>> ContactBookRepository::startCompanyMemberChat(QString memberId) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::companyMemberBookChat(memberId));
        const HttpResponse response = co_await request;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        if ((response.statusCode != 200 && response.statusCode != 201) || !data.isObject()) {
            co_return Failure{QString::fromLatin1(chatFailedKey)};
        }
        const QJsonObject contact = data.toObject();
        const auto text = [&contact](const char* key) {
            const QJsonValue value = contact.value(QLatin1String(key));
            return value.isString()   ? value.toString()
                   : value.isDouble() ? QString::number(value.toInteger())
                                      : QString();
        };
        co_return Success<ContactRecord>{ContactRecord{text("id"), text("name"), text("slug")}};
    } catch (...) {
        co_return Failure{ExceptionHandler::handleException(std::current_exception())};
    }
}
