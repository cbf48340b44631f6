#pragma once

#include <QHashFunctions>
#include <QString>

#include <utility>

namespace faultwick {

// The id of one report event: a version-4 UUID in its canonical lower-case form for new
// events; the stored text unchanged for reloaded ones.
class ReportId {
public:
    ReportId() = default;
    explicit ReportId(QString value) : value_(std::move(value)) {}

    static ReportId newId();

    const QString& value() const { return value_; }

    bool operator==(const ReportId& other) const = default;

private:
    QString value_;
};

inline size_t qHash(const ReportId& id, size_t seed = 0) {
    return qHash(id.value(), seed);
}

} // namespace faultwick
