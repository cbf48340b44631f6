#pragma once

#include "features/call/domain/entities/call_session.h"
#include "features/call/domain/entities/screen_source.h"
#include "features/call/domain/entities/sip_call_event.h"

#include <QList>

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
    // Screens first, then windows; empty when the capturer cannot list them.
    virtual QCoro::Task<QList<ScreenSource>> screenSources() = 0;
    // Sends the source in place of the camera; answers the capture, or none when sharing
    // did not start.
    virtual QCoro::Task<MediaStreamPtr> startScreenShare(QString callId, QString sourceId) = 0;
    // Ends the share and brings the camera back; answers whether the camera came back.
    virtual QCoro::Task<bool> stopScreenShare(QString callId) = 0;

signals:
    void callEvent(const SipCallEvent& event);
    void registrationChanged(SipRegistrationStatus status);
};
