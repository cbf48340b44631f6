#include "integrations/reporting_application.h"

#include <gtest/gtest.h>

// These tests run under the library's ReportingApplication, so an exception escaping an event
// handler really goes through its notify().
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    faultwick::ReportingApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
