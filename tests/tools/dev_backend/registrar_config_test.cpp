// The development registrar's configuration, and a standard phone's line on the real
// registrar (kamailio): plain SIP over TCP on a further address, digest authenticated.

#include "dev_world.h"
#include "fake_backend.h"
#include "kamailio_registrar.h"
#include "sip_digest.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

TEST(DevRegistrarConfig, ListensOnEachAddressOfItsPortAndTakesOnlyThatPortForItself) {
    QString error;
    const QByteArray config =
        devRegistrarConfig(5071, {{QStringLiteral("1001"), QStringLiteral("dev-sip-1001")}}, &error,
                           {QStringLiteral("10.231.0.1"), QStringLiteral("::1")});
    ASSERT_FALSE(config.isEmpty()) << error.toStdString();
    for (const char* line : {"alias=\"127.0.0.1:5071\"\n", "listen=tcp:127.0.0.1:5071\n",
                             "listen=tcp:10.231.0.1:5071\n", "listen=tcp:[::1]:5071\n",
                             "$sht(accounts=>1001) = \"dev-sip-1001\";\n"}) {
        EXPECT_TRUE(config.contains(line)) << line;
    }
    // The closing quote right after the address makes this match an alias without a port and not
    // the wanted one, where ":5071" stands before the quote.
    EXPECT_FALSE(config.contains("alias=\"127.0.0.1\"")) << "an alias without its port";
    EXPECT_FALSE(config.contains("@SIP_")) << "a placeholder left in";
}

TEST(DevRegistrarConfig, RefusesWhatIsNotAnAddress) {
    // Each entry fails in its own way: a plain word, an address with a second configuration line
    // after a newline, an empty string, an IPv6 address with an interface scope, and an address
    // that already carries a port.
    for (const char* address :
         {"bogus", "10.0.0.1\nlisten=udp:0.0.0.0:5060", "", "fe80::1%eth0", "127.0.0.1:5060"}) {
        // Declared inside the loop, so a message left by one address can't satisfy the check for
        // the next.
        QString error;
        EXPECT_TRUE(devRegistrarConfig(5071, {}, &error, {QString::fromLatin1(address)}).isEmpty())
            << address;
        EXPECT_TRUE(error.contains(QStringLiteral("not an IP address"))) << address;
    }
}

// One SIP response read off a TCP connection: its status and its headers.
struct SipReply {
    int status = 0;
    QByteArray head;
};

// Reads up to the blank line that ends the headers. The five seconds count for each wait, not for
// the whole reply. On a timeout or a closed connection the loop ends with what has come, and a
// status that can't be read stays 0, which matches no expected status.
SipReply readReply(QTcpSocket& socket) {
    QByteArray data;
    while (!data.contains("\r\n\r\n") && socket.waitForReadyRead(5000)) {
        data += socket.readAll();
    }
    SipReply reply;
    reply.head = data.left(data.indexOf("\r\n\r\n"));
    const QRegularExpressionMatch status =
        QRegularExpression(QStringLiteral("^SIP/2.0 (\\d{3})")).match(QString::fromLatin1(data));
    reply.status = status.hasMatch() ? status.captured(1).toInt() : 0;
    return reply;
}

// Compares names without regard to case and returns the first match, or an empty array. The colon
// added to the name keeps a longer header with the same beginning from matching, and trimmed()
// drops the carriage return that splitting at the newline leaves behind.
QByteArray headerOf(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// The desk phone's line registers over plain TCP on the registrar's further address with its
// development password; a wrong password is refused outright.
TEST(DevRegistrarDeskPhone, RegistersOverTcpOnAFurtherAddress) {
    if (KamailioRegistrar::executable().isEmpty())
        GTEST_SKIP() << "kamailio is not installed (scripts/install-deps.sh installs it)";
    FakeBackend backend;
    seedWorld(backend);
    KamailioRegistrar registrar;
    // All of 127/8 is this machine's: an address besides 127.0.0.1 without a link of its own.
    const QString further = QStringLiteral("127.0.0.2");
    registrar.setMoreAddresses({further});
    ASSERT_TRUE(registrar.start(devCallSipAccounts(backend)))
        << registrar.errorString().toStdString();

    const QByteArray extension = devDeskPhoneExtension().toLatin1();
    const QByteArray host = further.toLatin1() + ':' + QByteArray::number(registrar.port());
    const QByteArray uri = "sip:" + host + ";transport=tcp";
    struct Case {
        QByteArray password;
        int status;
    };
    // Both cases get the same 401 first, so it's the answer to the second request that tells them
    // apart.
    const Case cases[] = {{devSipPassword(devDeskPhoneExtension()).toLatin1(), 200},
                          {"dev-sip-wrong", 403}};
    int call = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        QTcpSocket socket;
        socket.connectToHost(further, registrar.port());
        ASSERT_TRUE(socket.waitForConnected(5000)) << socket.errorString().toStdString();
        // A Call-ID for each case, "desk-1" and then "desk-2", keeps the second registration from
        // being taken as a continuation of the first.
        const QByteArray callId = "desk-" + QByteArray::number(++call);
        // Sends one REGISTER and waits for its reply. Each case calls it twice on one connection
        // with the same Call-ID and a rising CSeq, and the branch includes the CSeq, as in
        // "z9hG4bK-desk-1-2", so that each request is a transaction of its own.
        const auto registerWith = [&](int cseq, const QByteArray& authorization) {
            QByteArray request =
                "REGISTER " + uri + " SIP/2.0\r\n" + "Via: SIP/2.0/TCP " + further.toLatin1() +
                ":5999;rport;branch=z9hG4bK-" + callId + '-' + QByteArray::number(cseq) + "\r\n" +
                "Max-Forwards: 70\r\n" + "From: <sip:" + extension + '@' + host + ">;tag=t" +
                callId + "\r\n" + "To: <sip:" + extension + '@' + host + ">\r\n" +
                "Call-ID: " + callId + "\r\n" + "CSeq: " + QByteArray::number(cseq) +
                " REGISTER\r\n" + "Contact: <sip:" + extension + '@' + further.toLatin1() +
                ":5999;transport=tcp>\r\n" + "Expires: 60\r\n";
            if (!authorization.isEmpty())
                request += "Authorization: " + authorization + "\r\n";
            request += "Content-Length: 0\r\n\r\n";
            socket.write(request);
            socket.flush();
            return readReply(socket);
        };
        const SipReply challenge = registerWith(1, {});
        ASSERT_EQ(challenge.status, 401) << challenge.head.toStdString();
        const std::optional<SipDigestChallenge> digest =
            SipDigestChallenge::parse(headerOf(challenge.head, "WWW-Authenticate"));
        ASSERT_TRUE(digest.has_value()) << challenge.head.toStdString();
        // The digest is computed over the method and the URI, so both must equal what
        // registerWith() writes in the request line, or even the right password would be refused.
        const SipReply answer = registerWith(
            2, sipAuthorizationValue(*digest, {extension, c.password}, "REGISTER", uri, 1, "c1"));
        EXPECT_EQ(answer.status, c.status) << answer.head.toStdString();
    }
}

} // namespace
