/*
 * Checks how SIP text is parsed into a message, written back to bytes and turned into a response.
 * Most tests start from the one INVITE built by sipInvite and parse it as it stands, or after a
 * piece of its text was cut, replaced or appended. A parse result carries a message, an error, or
 * both, and its answerable flag tells whether an error reply can be made from what was read. The
 * tests edit that INVITE by exact text, so a header changed in the builder has to be changed in
 * those edits too.
 */
#include "sip_message.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kSipInviteSdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\n"
                                 "t=0 0\r\nm=audio 5004 UDP/TLS/RTP/SAVPF 111\r\na=sendrecv\r\n";

// The length is counted from the body given, so the message is consistent until a test damages it.
QByteArray sipInvite(const QByteArray& body = kSipInviteSdp) {
    return "INVITE sip:bob@example.test SIP/2.0\r\n"
           "Via: SIP/2.0/WSS abc.invalid;branch=z9hG4bK776asdhds;rport\r\n"
           "Max-Forwards: 70\r\n"
           "To: Bob <sip:bob@example.test>\r\n"
           "From: \"Alice A\" <sip:alice@example.test>;tag=1928301774\r\n"
           "Call-ID: a84b4c76e66710@abc.invalid\r\n"
           "CSeq: 314159 INVITE\r\n"
           "Contact: <sip:alice@abc.invalid;transport=ws>\r\n"
           "Content-Type: application/sdp\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

TEST(SipMessageTest, RequestSurvivesARoundTrip) {
    const SipParseResult first = parseSipMessage(sipInvite());
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    const SipMessage& invite = *first.message;
    EXPECT_TRUE(invite.isRequest());
    EXPECT_EQ(invite.method(), "INVITE");
    EXPECT_EQ(invite.requestUri(), "sip:bob@example.test");
    EXPECT_EQ(invite.cseq(), 314159);
    EXPECT_EQ(invite.cseqMethod(), "INVITE");
    EXPECT_EQ(invite.body(), kSipInviteSdp);
    EXPECT_EQ(sipHeaderParam(invite.header("From"), "tag"), "1928301774");
    EXPECT_EQ(sipDisplayNameOf(invite.header("From")), QStringLiteral("Alice A"));
    EXPECT_EQ(sipUserOf(sipUriOf(invite.header("From"))), "alice");
    EXPECT_TRUE(sipHeaderHasParam(invite.header("Via"), "rport"));
    // A parameter without a value reads as empty, so its presence has to be asked for separately.
    EXPECT_EQ(sipHeaderParam(invite.header("Via"), "rport"), "");

    const SipParseResult second = parseSipMessage(invite.toBytes());
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    // The second output is compared with the first output and not with the input text, because
    // writing may change the form of a header.
    EXPECT_EQ(second.message->toBytes(), invite.toBytes());
    EXPECT_EQ(second.message->headers().size(), invite.headers().size());
}

TEST(SipMessageTest, ResponseSurvivesARoundTripAndCopiesTheDialogHeaders) {
    const SipMessage invite = *parseSipMessage(sipInvite()).message;
    SipMessage ringing = invite.makeResponse(180, "Ringing");
    // The To value comes from the request and gains a tag, which is how the reply names its side
    // of the dialog.
    ringing.setHeader("To", invite.header("To") + ";tag=as1");

    const SipParseResult parsed = parseSipMessage(ringing.toBytes());
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    EXPECT_TRUE(parsed.message->isResponse());
    EXPECT_EQ(parsed.message->statusCode(), 180);
    EXPECT_EQ(parsed.message->reasonPhrase(), "Ringing");
    for (const char* name : {"Via", "From", "Call-ID", "CSeq"})
        EXPECT_EQ(parsed.message->header(name), invite.header(name)) << name;
    EXPECT_EQ(sipHeaderParam(parsed.message->header("To"), "tag"), "as1");
    // The request's Contact and its SDP body must not leak into the response.
    EXPECT_FALSE(parsed.message->hasHeader("Contact"));
    EXPECT_TRUE(parsed.message->body().isEmpty());
}

TEST(SipMessageTest, ReadsTheLooseFormsTheGrammarAllows) {
    // Mixes one-letter header names, odd letter case, comma-separated lists and continuation lines
    // that begin with a space or a tab.
    const QByteArray text = "SIP/2.0 200 OK\r\n"
                            "v: SIP/2.0/WSS a.invalid;branch=z9hG4bK1, SIP/2.0/WSS "
                            "b.invalid;branch=z9hG4bK2\r\n"
                            "VIA: SIP/2.0/WSS c.invalid;branch=z9hG4bK3\r\n"
                            "f: <sip:a@x>;tag=1\r\n"
                            "t: <sip:b@x>;tag=2\r\n"
                            "i: id-1\r\n"
                            "cseq: 2 REGISTER\r\n"
                            "m: \"Doe, J\" <sip:a@h.invalid;transport=ws>;expires=600,\r\n"
                            "  <sip:a@k.invalid;transport=ws>;expires=30\r\n"
                            "Subject: first\r\n"
                            "\tsecond\r\n"
                            "X-Wazo-Call-ID: 42\r\n"
                            "l: 0\r\n\r\n";
    const SipParseResult parsed = parseSipMessage(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    const SipMessage& m = *parsed.message;
    const QList<QByteArray> vias = m.headerValues("Via");
    // Two values come from the comma list under "v" and one from the "VIA" line, kept in order, so
    // index 2 is the c.invalid hop.
    ASSERT_EQ(vias.size(), 3);
    EXPECT_EQ(sipHeaderParam(vias.at(0), "branch"), "z9hG4bK1");
    EXPECT_EQ(sipHeaderParam(vias.at(2), "branch"), "z9hG4bK3");
    EXPECT_EQ(m.header("call-id"), "id-1");
    EXPECT_EQ(m.header("i"), "id-1");
    EXPECT_EQ(m.cseqMethod(), "REGISTER");
    const QList<QByteArray> contacts = m.headerValues("Contact");
    // The comma in "Doe, J" is quoted and does not split the value, while the one after
    // expires=600 does: two contacts, not three.
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_EQ(sipDisplayNameOf(contacts.at(0)), QStringLiteral("Doe, J"));
    EXPECT_EQ(sipHeaderParam(contacts.at(0), "expires"), "600");
    // Parameters inside the angle brackets belong to the URI, and those after the bracket, such as
    // expires, belong to the header.
    EXPECT_EQ(sipUriOf(contacts.at(1)), "sip:a@k.invalid;transport=ws");
    // The line break and the tab that continues the line collapse into one space.
    EXPECT_EQ(m.header("Subject"), "first second");
    EXPECT_EQ(m.header("x-wazo-call-id"), "42");
    // Written back in the long forms.
    EXPECT_TRUE(m.toBytes().contains("\r\nCall-ID: id-1\r\n"));
    // The list is written as separate lines, so its second hop now starts a Via line of its own.
    EXPECT_TRUE(m.toBytes().contains("\r\nVia: SIP/2.0/WSS b.invalid;branch=z9hG4bK2\r\n"));
}

TEST(SipMessageTest, RejectsMalformedMessagesSayingWhetherTheyCanBeAnswered) {
    const QByteArray invite = sipInvite();
    // Cuts out an exact piece of text. If the piece does not occur, the INVITE stays valid and the
    // case fails on ok().
    auto without = [&](const QByteArray& line) {
        QByteArray copy = invite;
        copy.replace(line, "");
        return copy;
    };
    struct Case {
        const char* name;
        QByteArray text;
        // True when the result holds a message in spite of the error.
        bool anythingRead;
        bool answerable;
    };
    // The cases come in three groups. A bad start line or header line leaves no message. Without
    // Call-ID, CSeq or Via there is a message, but a reply would lack a header it must copy. With
    // a wrong CSeq value or body length those headers are still there, so an error reply is
    // possible.
    const QList<Case> cases = {
        {"empty", "", false, false},
        {"bad start line", "INVITE sip:bob@x\r\nCall-ID: 1\r\n\r\n", false, false},
        {"wrong version", "INVITE sip:bob@x SIP/3.0\r\nCall-ID: 1\r\n\r\n", false, false},
        {"bad status code", "SIP/2.0 abc OK\r\n\r\n", false, false},
        {"header without colon", QByteArray(invite).replace("Max-Forwards: 70", "Max-Forwards 70"),
         false, false},
        {"missing Call-ID", without("Call-ID: a84b4c76e66710@abc.invalid\r\n"), true, false},
        {"missing CSeq", without("CSeq: 314159 INVITE\r\n"), true, false},
        {"missing Via", without("Via: SIP/2.0/WSS abc.invalid;branch=z9hG4bK776asdhds;rport\r\n"),
         true, false},
        {"CSeq without a method", QByteArray(invite).replace("CSeq: 314159 INVITE", "CSeq: 314159"),
         true, true},
        {"CSeq of another method", QByteArray(invite).replace("CSeq: 314159 INVITE", "CSeq: 1 BYE"),
         true, true},
        {"body shorter than its length", invite.left(invite.size() - 3), true, true},
        {"body longer than its length", invite + "extra", true, true},
    };
    for (const auto& c : cases) {
        const SipParseResult parsed = parseSipMessage(c.text);
        EXPECT_FALSE(parsed.ok()) << c.name;
        EXPECT_FALSE(parsed.error.isEmpty()) << c.name;
        EXPECT_EQ(parsed.message.has_value(), c.anythingRead) << c.name;
        EXPECT_EQ(parsed.answerable(), c.answerable) << c.name;
    }
}

TEST(SipMessageTest, ABadRequestIsAnsweredWithItsOwnTransactionHeaders) {
    // Four bytes beyond the stated Content-Length spoil the body but leave the headers readable.
    const QByteArray broken = sipInvite() + "junk";
    const SipParseResult parsed = parseSipMessage(broken);
    ASSERT_TRUE(parsed.answerable());
    const SipMessage reply = parsed.message->makeResponse(400, "Bad Request");
    EXPECT_EQ(reply.header("Via"), parsed.message->header("Via"));
    EXPECT_EQ(reply.header("CSeq"), "314159 INVITE");
    // The reply has to be valid by itself, although the request it came from was not.
    EXPECT_TRUE(parseSipMessage(reply.toBytes()).ok());
}

TEST(SipMessageTest, AMessageWithoutContentLengthTakesTheRestOfTheFrame) {
    QByteArray text = sipInvite();
    // The removed text must match the builder's line exactly. If it did not, the header would
    // stay, the message would still parse, and the test would pass without checking its case.
    text.replace("Content-Length: " + QByteArray::number(kSipInviteSdp.size()) + "\r\n", "");
    const SipParseResult parsed = parseSipMessage(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.message->body(), kSipInviteSdp);
}

} // namespace
