#pragma once

#include <QString>

#include <stdexcept>

namespace faultwick {

// An option that validation refuses. what(): "Invalid argument (<name>): <message>: <value>".
class InvalidOptionError : public std::invalid_argument {
public:
    InvalidOptionError(const QString& name, const QString& message, const QString& value);

    const QString& name() const { return name_; }
    const QString& message() const { return message_; }
    const QString& value() const { return value_; }

private:
    QString name_;
    QString message_;
    QString value_;
};

} // namespace faultwick
