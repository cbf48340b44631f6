#pragma once

#include "api/ring_buffer.h"
#include "model/report_breadcrumb.h"
#include "model/report_contexts.h"
#include "model/report_user.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace faultwick {

class ErrorReportOptions;

// What is merged into every event: tags, structured tags, user, contexts, the current screen
// and the recent breadcrumbs. Changed only through the hub's configureScope and addBreadcrumb.
class Scope {
public:
    // The breadcrumb ring takes the options' maxBreadcrumbs of this moment as its capacity.
    explicit Scope(std::shared_ptr<const ErrorReportOptions> options);

    const ErrorReportOptions& options() const { return *options_; }

    std::optional<ReportUser> user;
    ReportContexts contexts;
    // The name of the current screen.
    std::optional<QString> transaction;

    void setTag(const QString& key, const QString& value);
    void removeTag(const QString& key);
    const QMap<QString, QString>& tags() const { return tags_; }

    // Keeps the map as it is now; later changes by the caller do not reach the scope.
    void setStructuredTag(const QString& key, const QJsonObject& map);
    void removeStructuredTag(const QString& key);
    const QMap<QString, QJsonObject>& structuredTags() const { return structuredTags_; }

    void addBreadcrumb(ReportBreadcrumb breadcrumb);
    // Oldest first; later additions do not change it.
    QList<ReportBreadcrumb> breadcrumbs() const { return breadcrumbs_.toList(); }
    int breadcrumbCapacity() const { return breadcrumbs_.capacity(); }

private:
    std::shared_ptr<const ErrorReportOptions> options_;
    QMap<QString, QString> tags_;
    QMap<QString, QJsonObject> structuredTags_;
    RingBuffer<ReportBreadcrumb> breadcrumbs_;
};

} // namespace faultwick
