// Call set-up on loopback through the development registrar (kamailio), with the real media
// engine on test sources: a SipUaPhone calls the dev backend's peer, which answers at once.
// Prints the median and worst of 20 calls from call() to SipCallConnected (goal: median under
// 150 ms) and to the first received audio packet (goal: median under 300 ms).
// Run: ./bench_call_setup   (needs kamailio; scripts/install-deps.sh installs it)

#include "call_registrar_support.h"
#include "dev_sip_peer.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCalls = 20;
constexpr int kWaitMs = 10000;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RegistrarScope registrar(RegistrarMedia::Real);
    if (registrar.skipped()) {
        std::printf("skipped: %s\n", RegistrarScope::skipReason());
        return 0;
    }
    if (!registrar.started()) {
        std::fprintf(stderr, "registrar or media engine did not start: %s\n",
                     registrar.error().c_str());
        return 1;
    }
    RegistrarPhone phone(registrar.engine());
    phone.start(registrar.wsUrl(), QStringLiteral("1001"), QStringLiteral("dev-sip-1001"));
    DevSipPeer peer(RealTimeSource::instance(), registrar.engine());
    peer.start({registrar.wsUrl(), QStringLiteral("10300"), QStringLiteral("dev-sip-10300")});
    if (!phone.waitForRegistered(kWaitMs) ||
        !QTest::qWaitFor([&] { return peer.isRegistered(); }, kWaitMs)) {
        std::fprintf(stderr, "the lines did not register\n");
        return 1;
    }

    QList<double> placed;
    QList<double> connected;
    QList<double> firstAudio;
    for (int i = 0; i < kCalls; ++i) {
        const int before = int(phone.eventsOf<SipCallConnected>().size());
        const int endedBefore = int(phone.eventsOf<SipCallEnded>().size());
        QElapsedTimer clock;
        clock.start();
        const int outgoingBefore = int(phone.eventsOf<SipOutgoingCall>().size());
        auto placing = phone.phone->call(peer.dialUri());
        // The INVITE goes out once the offer (with every ICE candidate) is ready.
        if (!phone.waitFor<SipOutgoingCall>(outgoingBefore + 1, kWaitMs)) {
            std::fprintf(stderr, "call %d was not placed\n", i + 1);
            return 1;
        }
        placed.append(clock.nsecsElapsed() / 1e6);
        if (!phone.waitFor<SipCallConnected>(before + 1, kWaitMs)) {
            std::fprintf(stderr, "call %d did not connect\n", i + 1);
            return 1;
        }
        connected.append(clock.nsecsElapsed() / 1e6);
        // Polls the statistics until the first packet of the peer's tone was counted.
        if (!QTest::qWaitFor([&] { return phone.receivedPackets(QStringLiteral("audio")) > 0; },
                             kWaitMs)) {
            std::fprintf(stderr, "call %d received no audio\n", i + 1);
            return 1;
        }
        firstAudio.append(clock.nsecsElapsed() / 1e6);
        const QString id = phone.eventsOf<SipCallConnected>().last().id;
        phone.phone->hangUp(id);
        if (!phone.waitFor<SipCallEnded>(endedBefore + 1, kWaitMs) ||
            !QTest::qWaitFor([&] { return !peer.inCall(); }, kWaitMs)) {
            std::fprintf(stderr, "call %d did not end\n", i + 1);
            return 1;
        }
    }
    std::printf("call() to the INVITE sent (offer ready): median %.1f ms, worst %.1f ms\n",
                median(placed), *std::max_element(placed.begin(), placed.end()));
    std::printf("call() to connected: median %.1f ms, worst %.1f ms (goal: median under 150 ms)\n",
                median(connected), *std::max_element(connected.begin(), connected.end()));
    std::printf("call() to first remote audio: median %.1f ms, worst %.1f ms (goal: median under "
                "300 ms)\n",
                median(firstAudio), *std::max_element(firstAudio.begin(), firstAudio.end()));
    return 0;
}
