#include "common_widget/common_button_task.h"

namespace {

// Parameters are copied into the frame, so the task owns what it runs.
QCoro::Task<void> runButtonTask(std::function<QCoro::Task<void>()> action,
                                std::function<void()> done) {
    try {
        QCoro::Task<void> task = action();
        co_await task;
    } catch (...) {
        done();
        CommonButton::reportError(std::current_exception());
        co_return;
    }
    done();
}

} // namespace

void setOnPressedTask(CommonButton& button, std::function<QCoro::Task<void>()> action) {
    button.setOnPressedDeferred([action = std::move(action)](std::function<void()> done) {
        // Runs on its own; the frame goes when the action ends.
        runButtonTask(action, std::move(done));
    });
}

void bindSubmitButton(CommonButton& button, bool ready, bool running,
                      std::function<QCoro::Task<void>()> action) {
    button.setIsLoading(running);
    if (ready && !running) {
        setOnPressedTask(button, std::move(action));
    } else {
        button.clearOnPressed();
    }
}
