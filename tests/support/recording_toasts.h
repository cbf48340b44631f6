#pragma once

#include "shared/toast/toast_overlay_service.h"

#include <QStringList>

#include <vector>

// Keeps every toast shown, and reports each as still on screen.
class RecordingToasts final : public ToastOverlayService {
public:
    ToastHandle show(const ToastRequest& request) override {
        shown.push_back(request);
        return {int(shown.size())};
    }
    void dismiss(ToastHandle) override {}
    bool contains(ToastHandle) const override { return true; }

    // The titles shown, in order (only those of one kind).
    QStringList texts() const {
        QStringList result;
        for (const ToastRequest& request : shown) {
            result << request.title.text;
        }
        return result;
    }
    QStringList texts(ToastKind kind) const {
        QStringList result;
        for (const ToastRequest& request : shown) {
            if (request.kind == kind) {
                result << request.title.text;
            }
        }
        return result;
    }

    std::vector<ToastRequest> shown;
};
