/*
 * Builds the time-out exception; a limit of 1500 ms reads "TimeoutException after 1500 ms".
 */
#include "native/timed_task.h"

#include <string>

namespace faultwick {

CallTimeoutError::CallTimeoutError(std::chrono::milliseconds limit)
    : std::runtime_error("TimeoutException after " + std::to_string(limit.count()) + " ms"),
      limit_(limit) {
}

} // namespace faultwick
