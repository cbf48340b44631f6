#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/call/domain/entities/call_detail.h"
#include "features/call/domain/entities/call_log_page.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

// A reply whose shape the history cannot read.
class CallLogFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The REST client of "/calls/history". Transport and format errors propagate.
class CallLogRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char historyPath[] = "/calls/history";

    explicit CallLogRemoteDatasource(BaseAPIService& service);

    QCoro::Task<CallLogPage> getCallLogs(int limit, qint64 offset, QString peerId, QString search);
    QCoro::Task<CallDetail> getCallDetail(QString callId);

    // The query of a history page, in the order sent.
    static QList<QPair<QString, QString>>
    historyQuery(int limit, qint64 offset, const QString& peerId, const QString& search);
    // A decoded history reply read into a page (also the benchmark's entry); a reply that
    // is not an object or whose "data" is present but no list throws CallLogFormatError.
    static CallLogPage readPage(const QJsonValue& body, qint64 requestedOffset);
};
