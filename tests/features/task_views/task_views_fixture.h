#pragma once

#include "recording_toasts.h"
#include "task_state_fixture.h"

#include "framework/navigation/navigator.h"

#include <memory>

// The task world on a navigator in a window of the given width, toasts recorded on the
// harness's virtual clock.
struct TaskScreen : TaskStateHarness {
    explicit TaskScreen(int width = 1280);
    ~TaskScreen();

    template <class W> W* shown() const { return navigator->findChild<W*>(); }
    // Answers "/tasks/summary" with this body from now on.
    void serveSummary(const QJsonObject& body, int status = 200);

    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
};
