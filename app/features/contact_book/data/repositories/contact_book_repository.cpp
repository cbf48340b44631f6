#include "features/contact_book/data/repositories/contact_book_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/exception_handler.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

namespace {

QString memberBookText(const QJsonObject& row, const char* key) {
    const QJsonValue value = row.value(QLatin1String(key));
    return value.isString()   ? value.toString().trimmed()
           : value.isDouble() ? QString::number(value.toInteger())
                              : QString();
}

} // namespace

Contact ContactBookRepository::contactFromJson(const QJsonObject& row) {
    Contact contact;
    contact.id = memberBookText(row, "id");
    contact.name = memberBookText(row, "name");
    contact.accountName = memberBookText(row, "account_name");
    contact.username = memberBookText(row, "username");
    contact.email = memberBookText(row, "email");
    // Kept as digits with an optional leading "+", so search and dialling agree.
    const QString phone = memberBookText(row, "phone");
    for (const QChar c : phone) {
        if (c.isDigit() || (c == u'+' && contact.phone.isEmpty())) {
            contact.phone.append(c);
        }
    }
    contact.role = memberBookText(row, "role");
    contact.slug = memberBookText(row, "slug");
    contact.avatarUrl = memberBookText(row, "profile");
    contact.isExternal = row.value(QLatin1String("is_external")).toBool();
    return contact;
}

QCoro::Task<Result<CompanyMemberBookPage>>
ContactBookRepository::getCompanyMemberBook(int page, QString search) {
    try {
        QVariantMap query{{QStringLiteral("page"), page},
                          {QStringLiteral("per_page"), memberBookPageSize}};
        if (!search.isEmpty()) {
            query.insert(QStringLiteral("search"), search);
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/company/member-book"), query);
        const HttpResponse response = co_await request;
        CompanyMemberBookPage result;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        for (const QJsonValue& row : data.toArray()) {
            if (row.isObject()) {
                const Contact contact = contactFromJson(row.toObject());
                if (!contact.id.isEmpty()) {
                    result.members.append(contact);
                }
            }
        }
        result.meta =
            PageMeta::from(response.data, memberBookPageSize, page, result.members.size());
        co_return Success<CompanyMemberBookPage>{result};
    } catch (...) {
        co_return Failure{ExceptionHandler::handleException(std::current_exception())};
    }
}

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
