#pragma once

#include "model/report_breadcrumb.h"
#include "model/report_contexts.h"
#include "model/report_exception.h"
#include "model/report_id.h"
#include "model/report_level.h"
#include "model/report_message.h"
#include "model/report_user.h"
#include "model/sdk_version.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace faultwick {

// One error report. A value: every step that completes an event (scope merge, defaults,
// in-app marking) works on its own copy.
struct ReportEvent {
    ReportEvent(ReportId eventId, QDateTime timestamp, ReportLevel level,
                QList<ReportException> exceptions)
        : eventId(std::move(eventId)), timestamp(std::move(timestamp)), level(level),
          exceptions(std::move(exceptions)) {}

    ReportId eventId;
    QDateTime timestamp;
    ReportLevel level;
    QString platform = QStringLiteral("other");
    std::optional<QString> logger;
    std::optional<QString> release;
    std::optional<QString> dist;
    std::optional<QString> environment;
    std::optional<QString> transaction;
    std::optional<ReportMessage> message;
    QList<ReportException> exceptions;
    QList<ReportBreadcrumb> breadcrumbs;
    std::optional<ReportUser> user;
    QMap<QString, QString> tags;
    QMap<QString, QJsonObject> structuredTags;
    // A custom grouping fingerprint; nothing in the library sets it.
    std::optional<QStringList> fingerprint;
    ReportContexts contexts;
    SdkVersion sdk;

    bool operator==(const ReportEvent& other) const = default;

    // The upload's wire form.
    QJsonObject toJson() const;
};

} // namespace faultwick
