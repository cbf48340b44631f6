#pragma once

#include <QString>

// A path the test's CTest entry puts in its environment (a fixture folder, a program or
// plug-in the test starts; velmora_test_environment() in tests/CMakeLists.txt). Kept out
// of compile definitions so test objects do not depend on the checkout's folder. Ends the
// program with the variable's name when it is unset, e.g. for a test program run by hand.
QString testEnvPath(const char* variable);
