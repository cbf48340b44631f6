#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QWidget>

#include <optional>
#include <variant>

enum class CallDevice { microphone, camera };
// `blocked`: only the system settings can grant access.
enum class MediaAccess { denied, blocked };

// A device access the phone was refused.
struct CallPermissionRefusal {
    CallDevice device = CallDevice::microphone;
    MediaAccess access = MediaAccess::denied;
    bool operator==(const CallPermissionRefusal&) const = default;
};

// What the shell reads of the phone: the pending refusal.
struct SipPhoneState {
    std::optional<CallPermissionRefusal> permissionRefusal;
    bool operator==(const SipPhoneState&) const = default;
};

// The phone's state as far as the shell needs it. Until the phone exists nothing is ever
// refused; the settings page cannot be opened on this platform and says so in the log.
class SipPhoneNotifier : public Notifier<SipPhoneState> {
public:
    void clearPermissionRefusal() { setState(SipPhoneState{}); }
    // Test and phone entry: records a refusal for the shell to show once.
    void reportPermissionRefusal(CallPermissionRefusal refusal) {
        setState(SipPhoneState{refusal});
    }
    void openPermissionSettings();

protected:
    SipPhoneState build(Ref&) override { return {}; }
};

extern const NotifierProvider<SipPhoneNotifier> sipPhoneProvider;

// Ring and ring-back tones by call status. No call can be placed yet, so it plays nothing.
extern const Provider<std::monostate> callToneProvider;

// Whether the current company (as listed in the session's companies, else the session's
// current company) has its PBX configured; false without a current company.
extern const Provider<bool> isWazoConfiguredProvider;

// Shows its child; the floating call window joins it with the phone. Until then it is a
// plain frame around the child.
class CallWindowHost : public QWidget {
    Q_OBJECT
public:
    explicit CallWindowHost(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};
