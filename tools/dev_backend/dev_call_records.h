#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// One finished call between two lines of the development registrar, as a PBX records it.
struct DevCallRecord {
    QString callerLine;
    QString calleeLine;
    // The X-Wazo-Call-ID the caller's INVITE carried; empty when none.
    QString serverCallId;
    QDateTime startedAt;
    // Invalid when the call was never answered.
    QDateTime answeredAt;
    QDateTime endedAt;
};

// The call records of the development registrar: subscribes to them over TCP on the
// registrar's own port and puts each call's steps together into one record.
class DevCallRecorder : public QObject {
    Q_OBJECT
public:
    explicit DevCallRecorder(QObject* parent = nullptr);
    ~DevCallRecorder() override;

    // The registrar at ws://host:port (the same port takes plain SIP over TCP).
    void start(const QUrl& registrarUrl);
    // True once the registrar has accepted the subscription.
    bool isSubscribed() const { return subscribed_; }

    // One step as the registrar reports it, at `at`; a line that is not one is dropped.
    void takeLine(const QByteArray& line, const QDateTime& at);

signals:
    void subscribed();
    void recorded(const DevCallRecord& record);

private:
    void connectToRegistrar();
    void subscribe();
    void onReadyRead();

    QTcpSocket socket_;
    QTimer renew_;
    QString host_;
    quint16 port_ = 0;
    int cseq_ = 0;
    bool subscribed_ = false;
    QByteArray buffer_;
    // Calls under way, by SIP Call-ID.
    QHash<QByteArray, DevCallRecord> open_;
};
