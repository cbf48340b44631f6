/*
 * Serialises one stack frame and hashes it for use in Qt's hash containers. The hash covers the
 * same eight fields that the defaulted equality compares; a field added to the struct should be
 * added to both functions here.
 */
#include "model/report_stack_frame.h"

#include "model/json_fields.h"

namespace faultwick {

QJsonObject ReportStackFrame::toJson() const {
    QJsonObject json;
    json::insertIfPresent(json, QStringLiteral("abs_path"), absPath);
    json::insertIfPresent(json, QStringLiteral("filename"), filename);
    json::insertIfPresent(json, QStringLiteral("function"), function);
    json::insertIfPresent(json, QStringLiteral("module"), module);
    json::insertIfPresent(json, QStringLiteral("lineno"), lineno);
    json::insertIfPresent(json, QStringLiteral("colno"), colno);
    json.insert(QStringLiteral("in_app"), inApp);
    json::insertIfPresent(json, QStringLiteral("raw"), raw);
    return json;
}

namespace {

// An unset value hashes like the integer -1. A line number of -1 therefore collides with an unset
// one, which is harmless because equality still tells them apart.
template <class T> size_t hashOptional(const std::optional<T>& value, size_t seed) {
    using ::qHash;
    return value ? qHash(*value, seed) : qHash(-1, seed);
}

} // namespace

// Each field is hashed with seed 0 and then folded in; the caller's seed enters through the first
// combine. Folding depends on order, so the same text in filename and in module gives different
// steps.
size_t qHash(const ReportStackFrame& frame, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, hashOptional(frame.absPath, 0));
    seed = combine(seed, hashOptional(frame.filename, 0));
    seed = combine(seed, hashOptional(frame.function, 0));
    seed = combine(seed, hashOptional(frame.module, 0));
    seed = combine(seed, hashOptional(frame.lineno, 0));
    seed = combine(seed, hashOptional(frame.colno, 0));
    seed = combine(seed, frame.inApp);
    seed = combine(seed, hashOptional(frame.raw, 0));
    return seed;
}

} // namespace faultwick
