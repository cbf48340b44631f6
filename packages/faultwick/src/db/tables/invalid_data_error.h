#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace faultwick {

// A write refused before any SQL ran: required columns missing from an insert, or
// an update without any value.
class InvalidDataError : public std::runtime_error {
public:
    InvalidDataError(const QString& table, const QStringList& problems);

    // One entry per refused field, "<fieldName>: <why>" (e.g. "createdAt: required
    // but not present").
    const QStringList& problems() const { return problems_; }

private:
    QStringList problems_;
};

} // namespace faultwick
