// An INVITE as a WebRTC client sends it (Opus and VP8, BUNDLE, candidates), parsed and
// written back once per iteration. Goal: at least 300,000 round trips per second on one core.

#include "sip_message.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

QByteArray benchInviteText() {
    // The group line names 0 and 1, matching the mid of the audio and the video section, and both
    // sections give port 40000 because they share one transport.
    const QByteArray sdp =
        "v=0\r\no=- 4611731400430051336 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
        "a=group:BUNDLE 0 1\r\na=msid-semantic: WMS stream\r\n"
        "m=audio 40000 UDP/TLS/RTP/SAVPF 111\r\nc=IN IP4 127.0.0.1\r\na=rtcp:9 IN IP4 0.0.0.0\r\n"
        "a=candidate:1 1 UDP 2015363327 127.0.0.1 40000 typ host\r\n"
        "a=ice-ufrag:abcd\r\na=ice-pwd:0123456789abcdef0123456789\r\n"
        "a=fingerprint:sha-256 "
        "AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:"
        "88:"
        "99\r\n"
        "a=setup:actpass\r\na=mid:0\r\na=sendrecv\r\na=rtcp-mux\r\na=rtpmap:111 OPUS/48000/2\r\n"
        "a=fmtp:111 useinbandfec=1\r\na=ssrc:1001 cname:bench\r\n"
        "m=video 40000 UDP/TLS/RTP/SAVPF 96\r\nc=IN IP4 127.0.0.1\r\na=mid:1\r\na=sendrecv\r\n"
        "a=rtcp-mux\r\na=rtpmap:96 VP8/90000\r\na=rtcp-fb:96 nack pli\r\na=ssrc:1002 "
        "cname:bench\r\n";
    // The body is built first so that Content-Length can be taken from its real size; editing the
    // SDP needs no change here. The empty line after that header separates headers from body.
    return "INVITE sip:1002@pbx.test SIP/2.0\r\n"
           "Via: SIP/2.0/WS k3x9v2.invalid;branch=z9hG4bK8a7d6c5b4a;rport\r\n"
           "Max-Forwards: 69\r\n"
           "Record-Route: <sip:127.0.0.1:5066;transport=ws;r2=on;lr>, <sip:127.0.0.1;r2=on;lr>\r\n"
           "To: <sip:1002@pbx.test>\r\n"
           "From: \"Alice\" <sip:1001@pbx.test>;tag=8d7f6e5c4b\r\n"
           "Call-ID: 5b0a4c1e9f8d7c6b5a4e3d2c1b0a\r\n"
           "CSeq: 2 INVITE\r\n"
           "Contact: <sip:p0q1r2s3@k3x9v2.invalid;transport=ws;ob>\r\n"
           "X-Wazo-Call-ID: 1718900000.42\r\n"
           "Allow: INVITE,ACK,CANCEL,BYE,UPDATE,MESSAGE,OPTIONS,REFER,INFO,NOTIFY\r\n"
           "Supported: outbound\r\n"
           "User-Agent: Quorvane\r\n"
           "Content-Type: application/sdp\r\n"
           "Content-Length: " +
           QByteArray::number(sdp.size()) + "\r\n\r\n" + sdp;
}

void BM_SipInviteRoundTrip(benchmark::State& state) {
    const QByteArray text = benchInviteText();
    // Checked once before timing, because the loop dereferences the parsed message without testing
    // it. Every iteration parses this same text.
    if (!parseSipMessage(text).ok())
        throw std::runtime_error("bench INVITE does not parse");
    for (auto _ : state) {
        // Parsing afresh each time keeps one iteration equal to one full round trip, with the
        // result's destruction included.
        const SipParseResult parsed = parseSipMessage(text);
        QByteArray written = parsed.message->toBytes();
        benchmark::DoNotOptimize(written);
    }
    // One item is one parse plus one write, so the reported items per second compare directly with
    // the goal: 300,000 per second leaves about 3.3 microseconds for each.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SipInviteRoundTrip);

} // namespace

// Supplies main without creating a Qt application object, so the parser and writer run here with
// no event loop.
BENCHMARK_MAIN();
