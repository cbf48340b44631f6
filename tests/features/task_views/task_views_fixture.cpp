#include "task_views_fixture.h"

#include "core/session/app_keys.h"
#include "fake_http_responder.h"
#include "shared/toast/app_toast.h"

#include <QTimeZone>

TaskScreen::TaskScreen(int width) {
    Navigator::setAnimationsEnabled(false);
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    // Toasts are held back as repeats across the process: each screen starts later.
    static int minutes = 0;
    h.time.setNow(
        QDateTime(QDate(2026, 12, 2), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
    navigator = std::make_unique<Navigator>();
    navigator->resize(width, 800);
    home = new QWidget;
    navigator->setHome(home);
    navigator->show();
    navigatorKey.attach(navigator.get());
}

TaskScreen::~TaskScreen() {
    navigatorKey.attach(nullptr);
    navigator.reset();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

void TaskScreen::serveSummary(const QJsonObject& body, int status) {
    // The route added last wins over the world's own.
    h.backend.on("GET", "/tasks/summary", [body, status](const FakeHttpRequest&) {
        return FakeHttpReply::json(status, body);
    });
}
