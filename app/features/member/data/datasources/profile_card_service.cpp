/*
 * Gets one user's card with a single GET and builds a ProfileCard from the reply's "data" object;
 * a failed request, a refused reply and a parsing error all take the same path, one log line and
 * then the original exception rethrown to the caller.
 */
#include "features/member/data/datasources/profile_card_service.h"

#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"

#include <QJsonObject>

QCoro::Task<ProfileCard> ProfileCardService::fetchUserCard(QString conversationSlug,
                                                           QString userId) {
    try {
        QVariantMap parameters;
        parameters.insert(QStringLiteral("conversation"), conversationSlug);
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/users/") + ApiConstants::encodeSegment(userId) +
                    QStringLiteral("/card"),
                parameters);
        const HttpResponse response = co_await request;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        // Any status but 200 is refused, 201 and 204 included. A body that is not an object also
        // ends here, since toObject() then gives an empty object without "data".
        if (response.statusCode != 200 || !data.isObject()) {
            throw ApiMessageException(QStringLiteral("Empty profile card response for ") + userId);
        }
        const ProfileCard card = ProfileCard::fromJson(data.toObject());
        co_return card;
    } catch (...) {
        devLogAs<ProfileCardService>(QStringLiteral("Error fetching profile card: ") +
                                     ExceptionHandler::handleException(std::current_exception()));
        throw;
    }
}
