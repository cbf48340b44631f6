#pragma once

#include "core/network/exception_handler.h"
#include "core/types/result.h"

#include <exception>

// The Failure of the error being handled in a catch block: ExceptionHandler's message,
// with the error kept beside it.
inline Failure caughtRemoteFailure() {
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}
