#pragma once

#include "http/http_recorder.h"

#include <QList>

#include <memory>

namespace faultwick {

// Wraps the library's recorder and counts the record operations that have run to their
// end, so a test knows when the database holds every stage; keeps the failed calls as
// they were handed over.
class CountingHttpRecorder final : public HttpRecorder {
public:
    explicit CountingHttpRecorder(std::shared_ptr<HttpRecorder> inner);

    QCoro::Task<void> recordStart(HttpCall call) override;
    QCoro::Task<void> recordFinish(HttpCall call) override;
    QCoro::Task<void> recordFailure(HttpCall call) override;
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCalls) override;

    int done = 0;
    QList<HttpCall> failures;

private:
    QCoro::Task<void> counted(QCoro::Task<void> inner);

    std::shared_ptr<HttpRecorder> inner_;
};

} // namespace faultwick
