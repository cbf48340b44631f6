#pragma once

#include "api_harness.h"
#include "recording_toasts.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QJsonObject>

#include <memory>

// A navigator window of the given width over the fake backend, with the ticket and template
// repositories on it and every toast recorded.
struct ReviewHarness {
    explicit ReviewHarness(int width = 1400);
    ~ReviewHarness();

    // The newest one shown: a closed sheet may linger until its deferred deletion.
    template <class W> W* shown() const {
        W* found = nullptr;
        for (W* w : navigator->findChildren<W*>()) {
            if (w->isVisibleTo(navigator.get())) {
                found = w;
            }
        }
        return found;
    }

    ApiHarness h;
    ProviderContainer container;
    std::unique_ptr<Navigator> navigator;
    RecordingToasts toasts;
};

// The ticket "wr-7" as GET /work-requests/wr-7 answers it: a request form at step 1 of two
// (step 1 with reasons, a purchase reason and a required field), the given panel and status,
// an approval of step 1 with `verb` when given.
QJsonObject reviewTicket(const QJsonObject& panel, const char* status = "in_review",
                         const char* kind = "internal", const char* verb = nullptr);
QJsonObject replyOf(const QJsonObject& ticket);
// A click in the middle of the widget.
void tap(QWidget* widget);
