#pragma once

#include <QString>

#include <QtGlobal>
#include <stdexcept>

namespace faultwick {

// A critical or fatal Qt log message, as the error object of its report. what() is the
// message, after "<category>: " when the category is not "default".
class QtMessageError : public std::runtime_error {
public:
    QtMessageError(QtMsgType type, const QString& category, const QString& message);

    QtMsgType type() const { return type_; }
    const QString& category() const { return category_; }

private:
    QtMsgType type_;
    QString category_;
};

} // namespace faultwick
