/*
 * Reads a path from the environment; an empty value ends the program just as an unset one does.
 */
#include "test_env_path.h"

#include <QtGlobal>

QString testEnvPath(const char* variable) {
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty()) {
        qFatal("%s is not set: run this test through ctest, or set it to what the test's "
               "ctest entry gives (ctest --show-only=json-v1)",
               variable);
    }
    return value;
}
