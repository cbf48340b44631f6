/*
 * A header button that recomputes itself as a whole whenever something it depends on changes.
 * Provider listeners and language or palette events all lead to one refresh, which reads the
 * current values and sets visibility, peer, tooltip, tap handler and colours from them. A second
 * subscription follows the presence of the current peer and is replaced when the peer changes. A
 * tap passes the peer found by the last refresh to the phone.
 */
#include "features/call/presentation/offered/call_button.h"

#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/direct_chat_peer_providers.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/voice_call_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QtMath>

namespace {

constexpr qreal kCallButtonIcon = 24;
constexpr int kCallButtonPadding = 8;

} // namespace

CallButton::CallButton(ProviderContainer& container, Settings settings, QWidget* parent)
    : InkIconButton(settings.isVideo ? QStringLiteral("assets/svgs/video_call_icon.svg")
                                     : QStringLiteral("assets/svgs/phone_icon.svg"),
                    parent),
      container_(container), settings_(std::move(settings)) {
    setObjectName(settings_.isVideo ? QStringLiteral("videoCallButton")
                                    : QStringLiteral("voiceCallButton"));
    setCircular(true);
    const qreal icon = settings_.iconSize.value_or(kCallButtonIcon);
    setIconSize(icon);
    setBoxSize({icon, icon});
    container_.listen(isWazoConfiguredProvider, this, [this] { refresh(); });
    container_.listen(directChatPeerIdProvider(settings_.slug), this, [this] { refresh(); });
    // Only the registration and whether a call runs matter; other phone changes repaint
    // nothing because refresh() sets the same values.
    container_.listen(sipPhoneProvider, this, [this] { refresh(); });
    refresh();
}

// Expects `peer_` to hold the new peer already. The old subscription is replaced in both branches,
// so presence is followed for one peer at most.
void CallButton::watchPeer() {
    if (peer_.isEmpty()) {
        presence_ = ProviderSubscription();
        return;
    }
    presence_ = container_.listen(calleePresenceProvider(peer_), [this] { refresh(); });
}

void CallButton::refresh() {
    offered_ = container_.read(isWazoConfiguredProvider);
    // The size hint depends on `offered_`, so the layout has to ask for it again.
    updateGeometry();
    if (!offered_) {
        hide();
    } else if (isHidden() && parentWidget()) {
        // Never shown while parentless: that would open a window of its own.
        show();
    }
    if (!offered_) {
        // Clearing the peer along with its subscription makes the next refresh after the PBX
        // returns see a changed peer and subscribe again.
        peer_.clear();
        presence_ = ProviderSubscription();
        setOnTap({});
        setEnabled(false);
        return;
    }
    const QString peer =
        container_.read(directChatPeerIdProvider(settings_.slug)).value_or(QString());
    // Subscribes anew only for a different peer; refresh also runs on each presence change and
    // would otherwise replace the subscription every time.
    if (peer != peer_) {
        peer_ = peer;
        watchPeer();
    }
    // Has three states: true, false and unknown. An empty optional is not equal to false, so only
    // a definite "no account" changes the tooltip and blocks the call.
    std::optional<bool> hasAccount;
    if (!peer_.isEmpty()) {
        if (const std::optional<CallPresence> presence =
                container_.read(calleePresenceProvider(peer_))) {
            hasAccount = presence->hasAccount;
        }
    }
    const SipPhoneState& phone = container_.read(sipPhoneProvider).state();
    const bool idle = phone.registration == SipRegistrationStatus::registered && !phone.call;
    // An unknown presence does not disable the button: the dial itself finds out.
    const bool enabled = idle && !peer_.isEmpty() && hasAccount != false;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString tip = hasAccount == false ? texts.callTexts().call_no_phone_account()
                        : settings_.isVideo ? texts.callTexts().call_video_call()
                                            : texts.callTexts().call_voice_call();
    setToolTip(tip);
    setAccessibleName(tip);
    setEnabled(enabled);
    // The handler is removed as well as the button disabled, so `call()` is reached only with a
    // known peer and an idle line.
    setOnTap(enabled ? std::function<void()>([this] { call(); }) : std::function<void()>());
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // An invalid colour means none was chosen; the theme is read on each refresh so that a palette
    // change takes effect.
    const QColor tint = settings_.color.isValid()
                            ? settings_.color
                            : ThemeController::themeOf(this).colorScheme.onSurface;
    setIconColor(enabled ? tint : ThemeController::themeOf(this).disabledColor);
}

void CallButton::call() {
    // Not awaited: the phone's state reports the dial's progress and failure.
    QCoro::Task<void> dialling =
        container_.read(sipPhoneProvider).dial(peer_, settings_.peerName, settings_.isVideo);
    Q_UNUSED(dialling);
}

QSize CallButton::sizeHint() const {
    if (!offered_) {
        return {0, 0};
    }
    const qreal icon = settings_.iconSize.value_or(kCallButtonIcon);
    const int pad = settings_.padding.value_or(kCallButtonPadding);
    // Padding counts on both sides and a fractional icon size is rounded up: 24 with 8 gives 40,
    // and 20.5 with 8 gives 37.
    QSize size(qCeil(icon) + 2 * pad, qCeil(icon) + 2 * pad);
    if (settings_.minimumSize) {
        // The minimum only enlarges: 40 by 40 with a minimum of 48 by 30 becomes 48 by 40.
        size = size.expandedTo(*settings_.minimumSize);
    }
    return size;
}

QSize CallButton::minimumSizeHint() const {
    return sizeHint();
}

void CallButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        refresh();
    }
    InkIconButton::changeEvent(event);
}
