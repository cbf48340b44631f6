/*
 * Wraps one child widget and translates the session's protection flag into block and release calls
 * on the capture guard. setContainer ties all listeners to one context object, so moving to
 * another container replaces them together. The flag's current value is applied once after
 * listening starts, and later changes arrive through the listener.
 */
#include "features/conversation/presentation/widgets/screen_capture_host.h"

#include "core/session/app_keys.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/screen_capture/screen_capture_guard.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QVBoxLayout>

namespace {

// Queued on the guard, which runs its operations in call order; nothing waits here.
void startScreenCaptureHostOperation(QCoro::Task<void> operation) {
    Q_UNUSED(operation);
}

} // namespace

ScreenCaptureHost::ScreenCaptureHost(ProviderContainer* container, QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("screenCaptureHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setContainer(container);
}

void ScreenCaptureHost::setContainer(ProviderContainer* container) {
    // Deleting the context object ends the listeners on the previous container. This comes before
    // the null check, so passing null detaches the host.
    delete subscription_;
    subscription_ = nullptr;
    if (!container) {
        return;
    }
    // As a child of the host, it also goes when the host is destroyed.
    subscription_ = new QObject(this);
    // Kept alive for the session: its disposal lifts any block when the session ends.
    container->listen(screenCaptureSessionReleaseProvider, subscription_,
                      [](const std::monostate&) {});
    ScreenCaptureGuard* guard = container->read(screenCaptureGuardProvider);
    // Captures only the guard, and the notice it hands over is a static function, so neither
    // callback refers to the host.
    const auto apply = [guard](bool protect) {
        if (protect) {
            startScreenCaptureHostOperation(guard->block([] { showCaptureNotice(); }));
        } else {
            startScreenCaptureHostOperation(guard->release());
        }
    };
    container->listen(screenCaptureProtectionProvider, subscription_,
                      [apply](const bool& protect) { apply(protect); });
    // Blocking is what matters at start; releasing an unblocked guard does nothing.
    if (container->read(screenCaptureProtectionProvider)) {
        apply(true);
    }
}

void ScreenCaptureHost::showCaptureNotice() {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return;
    }
    // The navigator supplies the context for the texts, which is why the notice is skipped without
    // one.
    const AppLocalizations& texts = AppLocalizations::orEnglish(navigator);
    AppToast::show(texts.conversationTexts().screen_capture_detected(),
                   {.subtitle = texts.conversationTexts().screen_capture_watermarked()});
}
