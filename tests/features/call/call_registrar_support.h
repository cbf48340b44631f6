/*
 * Runs SIP phones against a Kamailio process started for the test and records what they report.
 * RegistrarScope starts the registrar and chooses the media engine; RegistrarPhone wraps that
 * engine in a RecordingMediaEngine, so the sessions made for its calls can be found again. A
 * caller checks skipped() and then started(), builds phones from engine(), starts them with
 * wsUrl(), and then waits for a registration or an event. The waits run the Qt event loop, which
 * lets the signals fill the lists they look at.
 */
#pragma once

// Phones on the real development registrar, for the registrar tests and the call set-up
// benchmark.

#include "call_media_loader.h"
#include "scripted_media_engine.h"

#include "core/logging/dev_log.h"
#include "features/call/data/sip/sip_ua_phone.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "kamailio_registrar.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>

// Keeps the sessions an engine makes, to read their statistics.
class RecordingMediaEngine : public CallMediaEngine {
public:
    explicit RecordingMediaEngine(std::shared_ptr<CallMediaEngine> inner)
        : inner_(std::move(inner)) {}
    // Hands the request on unchanged. The caller owns the session, so just a watching pointer is
    // kept here, and a failed creation leaves no entry.
    std::unique_ptr<CallMediaSession>
    createSession(bool video, const QList<MediaIceServer>& iceServers, QString* error) override {
        auto session = inner_->createSession(video, iceServers, error);
        if (session)
            sessions.append(session.get());
        return session;
    }
    // In order of creation. An entry turns null when its session is deleted but keeps its place,
    // so even the last one has to be checked before use.
    QList<QPointer<CallMediaSession>> sessions;

private:
    std::shared_ptr<CallMediaEngine> inner_;
};

// What the phones on the registrar send: session descriptions only (the signalling tests), or
// the real media engine with its test sources.
enum class RegistrarMedia { Scripted, Real };

// A registrar with the lines 1001, 1002 and 10300 (the dev backend's peer), and the media
// engine the phones on it use.
class RegistrarScope {
public:
    // Without the executable nothing is started and the scope only reports itself as skipped.
    // Otherwise the registrar is started first and the engine is chosen afterwards, even if the
    // start failed.
    explicit RegistrarScope(RegistrarMedia media, const QStringList& defines = {}) {
        if (KamailioRegistrar::executable().isEmpty()) {
            skipped_ = true;
            return;
        }
        QList<DevSipAccount> accounts;
        for (const char* extension : {"1001", "1002", "10300"})
            accounts.append(
                {QString::fromLatin1(extension), devSipPassword(QString::fromLatin1(extension))});
        started_ = registrar_.start(accounts, defines);
        if (media == RegistrarMedia::Scripted) {
            engine_ = std::make_shared<ScriptedMediaEngine>();
            return;
        }
        // Test sources, every packet on loopback, nothing played aloud.
        CallMediaSettings settings;
        settings.testSources = true;
        settings.localAddresses = {QStringLiteral("127.0.0.1")};
        settings.nullAudioOutput = true;
        CallMediaEngineLoad load = loadCallMediaEngine(settings);
        engine_ = load.engine;
        loadError_ = load.error;
    }

    bool skipped() const { return skipped_; }
    static const char* skipReason() {
        return "kamailio is not installed (scripts/install-deps.sh installs it)";
    }
    // Needs both parts: a registrar that runs while the media engine failed to load counts as not
    // started. It is also false for a skipped scope, so skipped() has to be asked first.
    bool started() const { return started_ && engine_; }
    // Joins both possible causes, since started() does not tell which of them failed.
    std::string error() const {
        return (registrar_.errorString() + QLatin1Char(' ') + loadError_).toStdString();
    }
    QUrl wsUrl() const { return registrar_.wsUrl(); }
    std::shared_ptr<CallMediaEngine> engine() const { return engine_; }
    KamailioRegistrar& registrar() { return registrar_; }

private:
    KamailioRegistrar registrar_;
    std::shared_ptr<CallMediaEngine> engine_;
    QString loadError_;
    bool skipped_ = false;
    bool started_ = false;
};

// A SipUaPhone on the registrar, recording its events, statuses and the SIP log lines (of
// every phone in the process).
class RegistrarPhone {
public:
    // The parameter hides the member of the same name and is moved from in the first initialiser,
    // so the phone must be given this->engine. The engine member is declared before the phone and
    // is therefore ready by then.
    explicit RegistrarPhone(std::shared_ptr<CallMediaEngine> engine)
        : engine(std::make_shared<RecordingMediaEngine>(std::move(engine))),
          phone(std::make_unique<SipUaPhone>(RealTimeSource::instance(), this->engine)) {
        QObject::connect(phone.get(), &SipPhone::callEvent, phone.get(),
                         [this](const SipCallEvent& event) { events.append(event); });
        QObject::connect(phone.get(), &SipPhone::registrationChanged, phone.get(),
                         [this](SipRegistrationStatus status) { statuses.append(status); });
        // The sink captures this and is not tied to the phone object, so it has to be removed by
        // its id in the destructor.
        logSink = addDevLogSink([this](const QString& name, const QString& message) {
            if (name == QLatin1String("SIP"))
                logs.append(message);
        });
    }
    // The sink goes first, so lines logged during the stop are not recorded. The phone is stopped
    // here, while the lists its signals append to still exist.
    ~RegistrarPhone() {
        removeDevLogSink(logSink);
        runTask(phone->stop(), 5000);
    }

    // Returns without checking the registration; follow it with one of the two waits below.
    void start(const QUrl& wsUrl, const QString& extension, const QString& password) {
        CallSession session;
        session.username = extension;
        session.password = password;
        session.domain = QStringLiteral("127.0.0.1");
        session.wsUrl = wsUrl.toString();
        runTask(phone->start(session));
    }

    // Looks at the latest status, so a phone that was registered and has since lost it does not
    // pass.
    bool waitForRegistered(int timeoutMs) {
        return QTest::qWaitFor(
            [this] {
                return !statuses.isEmpty() && statuses.last() == SipRegistrationStatus::registered;
            },
            timeoutMs);
    }
    // True for a failed registration as well. The caller has to look at the last status to learn
    // which it was.
    bool waitForSettledRegistration(int timeoutMs) {
        return QTest::qWaitFor(
            [this] {
                return !statuses.isEmpty() &&
                       (statuses.last() == SipRegistrationStatus::registered ||
                        statuses.last() == SipRegistrationStatus::failed);
            },
            timeoutMs);
    }

    // Copies the events of one type in the order they arrived, leaving the recorded list as it is.
    template <class E> QList<E> eventsOf() const {
        QList<E> found;
        for (const auto& event : events) {
            if (const auto* e = std::get_if<E>(&event))
                found.append(*e);
        }
        return found;
    }
    // Counts from the creation of the phone, not from this call: to wait for a second event of a
    // type, pass 2, not 1.
    template <class E> bool waitFor(int count, int timeoutMs) {
        return QTest::qWaitFor([&] { return eventsOf<E>().size() >= count; }, timeoutMs);
    }
    bool logged(const QString& text) const { return logs.join('\n').contains(text); }

    // The packets of `kind` the newest session received so far (-1: unreadable).
    qint64 receivedPackets(const QString& kind, int timeoutMs = 2000) {
        CallMediaSession* session = engine->sessions.isEmpty() ? nullptr : engine->sessions.last();
        if (!session)
            return -1;
        struct Outcome {
            bool done = false;
            qint64 received = -1;
        };
        // The answer may come after this gives up waiting.
        auto outcome = std::make_shared<Outcome>();
        // The callback holds the outcome by shared pointer and the kind by value, so it uses
        // nothing from this function's stack when it runs late.
        session->getStats([outcome, kind](std::optional<QList<QVariantMap>> reports,
                                          const QString&) {
            outcome->done = true;
            if (!reports)
                return;
            // From here on 0 means that the statistics were read and no packet had come, which is
            // different from -1.
            outcome->received = 0;
            for (const QVariantMap& report : *reports) {
                // Reports without "kind" are matched by their "mediaType".
                const QString reportKind =
                    report.value(QStringLiteral("kind"), report.value(QStringLiteral("mediaType")))
                        .toString();
                if (report.value(QStringLiteral("type")) == QLatin1String("inbound-rtp") &&
                    reportKind == kind)
                    outcome->received +=
                        report.value(QStringLiteral("packetsReceived")).toLongLong();
            }
        });
        if (!QTest::qWaitFor([&] { return outcome->done; }, timeoutMs))
            return -1;
        return outcome->received;
    }
    // Asks for new statistics at each poll; both 0 and -1 keep it waiting. One poll can itself
    // wait up to 2000 ms for an answer, so the whole may take longer than timeoutMs.
    bool waitForReceivedPackets(const QString& kind, int timeoutMs) {
        return QTest::qWaitFor([&] { return receivedPackets(kind) > 0; }, timeoutMs);
    }

    std::shared_ptr<RecordingMediaEngine> engine;
    std::unique_ptr<SipUaPhone> phone;
    QList<SipCallEvent> events;
    QList<SipRegistrationStatus> statuses;
    QStringList logs;
    int logSink = 0;
};
