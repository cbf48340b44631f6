#pragma once

#include "api/error_report.h"
#include "api/hub.h"
#include "client/error_report_client_impl.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "log_capture.h"
#include "options/error_report_options.h"
#include "recording_transport.h"
#include "repository/recent_capture_cache.h"

#include <gtest/gtest.h>

namespace faultwick::test {

// A started library made of a real hub and client over a recording transport, on virtual
// time; the hub is the facade's while the fixture lives.
class IntegrationFixture : public ::testing::Test {
protected:
    IntegrationFixture() {
        hub_ = std::make_shared<Hub>(std::make_shared<ErrorReportClientImpl>(options_, transport_),
                                     options_, time_);
        hub_->setRecentCaptures(std::make_shared<RecentCaptureCache>(options_, time_));
        ErrorReport::attach(hub_, nullptr);
    }
    ~IntegrationFixture() override { ErrorReport::close(); }

    // Runs queued events until `count` events reached the transport.
    bool waitForEvents(int count) {
        return asyncdetail::spinEventLoopUntil([&] { return transport_->sent().size() >= count; },
                                               5000);
    }

    template <class I> void registerIntegration(I& integration) {
        TaskResult<void> registration(integration.registerWith(hub_, options_));
        ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return registration.isDone(); }, 5000));
        registration.get();
    }

    VirtualTimeSource time_;
    std::shared_ptr<ErrorReportOptions> options_ = std::make_shared<ErrorReportOptions>();
    std::shared_ptr<RecordingTransport> transport_ = std::make_shared<RecordingTransport>();
    std::shared_ptr<Hub> hub_;
    LogCapture logs_;
};

} // namespace faultwick::test
