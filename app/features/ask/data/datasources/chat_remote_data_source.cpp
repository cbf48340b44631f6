#include "features/ask/data/datasources/chat_remote_data_source.h"

#include "core/logging/dev_log.h"

namespace ask {

QCoro::Task<Result<QJsonObject>> ChatRemoteDataSourceImpl::createConversation(QString type, QString,
                                                                              QString, AiActionType,
                                                                              QStringList) {
    devLog(QStringLiteral("createConversation (%1) is not available").arg(type),
           QString::fromLatin1(logName));
    co_return Failure{QString::fromLatin1(notAvailable)};
}

QCoro::Task<Result<QList<QJsonObject>>>
ChatRemoteDataSourceImpl::getConversations(QString type, QString, AiActionType) {
    devLog(QStringLiteral("getConversations (%1) is not available").arg(type),
           QString::fromLatin1(logName));
    co_return Failure{QString::fromLatin1(notAvailable)};
}

} // namespace ask
