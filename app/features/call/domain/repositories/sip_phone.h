#pragma once

#include "features/call/domain/entities/call_session.h"
#include "features/call/domain/entities/sip_call_event.h"

#include <QObject>

#include <qcoro/qcorotask.h>

// The telephone: registers the member's SIP line and places and answers its calls. Events
// are broadcast as signals; those emitted while nobody listens are lost. No operation throws.
class SipPhone : public QObject {
    Q_OBJECT
public:
    ~SipPhone() override = default;

    virtual QCoro::Task<void> start(CallSession session) = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<bool> call(QString target, bool video = false) = 0;
    virtual void answer(const QString& callId, bool video) = 0;
    virtual void hangUp(const QString& callId) = 0;
    virtual QCoro::Task<void> reconnect() = 0;
    virtual void setMuted(const QString& callId, bool muted) = 0;
    virtual bool setHeld(const QString& callId, bool held) = 0;
    virtual QCoro::Task<bool> setSpeakerOn(bool on) = 0;
    virtual QCoro::Task<bool> addVideo(QString callId) = 0;
    virtual void setCameraEnabled(const QString& callId, bool enabled) = 0;

signals:
    void callEvent(const SipCallEvent& event);
    void registrationChanged(SipRegistrationStatus status);
};
