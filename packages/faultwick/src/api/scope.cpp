#include "api/scope.h"

#include "options/error_report_options.h"

namespace faultwick {

Scope::Scope(std::shared_ptr<const ErrorReportOptions> options)
    : options_(std::move(options)), breadcrumbs_(options_->maxBreadcrumbs) {
}

void Scope::setTag(const QString& key, const QString& value) {
    tags_.insert(key, value);
}

void Scope::removeTag(const QString& key) {
    tags_.remove(key);
}

void Scope::setStructuredTag(const QString& key, const QJsonObject& map) {
    // QJsonObject copies on write, so the caller's later changes stay with the caller.
    structuredTags_.insert(key, map);
}

void Scope::removeStructuredTag(const QString& key) {
    structuredTags_.remove(key);
}

void Scope::addBreadcrumb(ReportBreadcrumb breadcrumb) {
    breadcrumbs_.add(std::move(breadcrumb));
}

} // namespace faultwick
