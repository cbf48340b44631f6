#pragma once

#include <QString>

#include <exception>

namespace faultwick {

// What a report says of a thrown object: its runtime type name and its text form.
struct CaughtError {
    // The demangled dynamic type ("std::runtime_error").
    QString type;
    // what() of a std::exception, the text of a thrown string, otherwise "Instance of '<type>'".
    QString text;

    static CaughtError from(std::exception_ptr error);
    // The text form of the exception being handled; call from inside a catch block.
    static QString currentText();
};

} // namespace faultwick
