/*
 * Checks three things about digest login: the response hash, the reading of a challenge header,
 * and the credentials header built from both. The last test computes its expected response with
 * sipDigestResponse itself, so it relies on the first test, which ties that function to a fixed
 * value.
 */
#include "sip_digest.h"

#include <gtest/gtest.h>

namespace {

TEST(SipDigestTest, MatchesTheWorkedExampleOfRfc2617) {
    EXPECT_EQ(sipDigestResponse("Mufasa", "testrealm@host.com", "Circle Of Life", "GET",
                                "/dir/index.html", "dcd98b7102dd2f0e8b11d0f600bfb0c093", "00000001",
                                "0a4f113b", "auth"),
              "6629fae49393a05397450978507c4ef1");
}

TEST(SipDigestTest, ReadsChallengesAndRefusesWhatItCannotAnswer) {
    const auto full = SipDigestChallenge::parse(
        "Digest realm=\"pbx.test\", nonce=\"abc,def\", opaque=\"op\", qop=\"auth,auth-int\", "
        "algorithm=MD5, stale=TRUE");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->realm, "pbx.test");
    // The comma inside the quotes belongs to the nonce, so a parser that splits the header at
    // every comma fails here.
    EXPECT_EQ(full->nonce, "abc,def");
    EXPECT_EQ(full->opaque, "op");
    EXPECT_TRUE(full->stale);
    EXPECT_TRUE(full->offersAuthQop());

    // A lower-case scheme, unquoted values and a missing space after the comma are accepted.
    const auto bare = SipDigestChallenge::parse("digest realm=r,nonce=n");
    ASSERT_TRUE(bare.has_value());
    EXPECT_FALSE(bare->stale);
    EXPECT_FALSE(bare->offersAuthQop());

    // Refused in turn for another scheme, a missing nonce, an algorithm other than MD5, and empty
    // text.
    for (const char* refused : {"Basic realm=\"x\"", "Digest realm=\"x\"",
                                "Digest realm=\"x\", nonce=\"n\", algorithm=SHA-256", ""})
        EXPECT_FALSE(SipDigestChallenge::parse(refused).has_value()) << refused;
}

TEST(SipDigestTest, AuthorizationCarriesTheResponseForEitherForm) {
    const SipDigestCredentials credentials{"1001", "secret"};
    const auto withQop =
        SipDigestChallenge::parse("Digest realm=\"pbx\", nonce=\"n1\", qop=\"auth\", opaque=\"o\"");
    const QByteArray a =
        sipAuthorizationValue(*withQop, credentials, "REGISTER", "sip:pbx", 2, "c0ffee");
    // The count 2 is padded to eight digits, and the hash below takes that same text.
    EXPECT_TRUE(a.contains("nc=00000002"));
    EXPECT_TRUE(a.contains("cnonce=\"c0ffee\""));
    EXPECT_TRUE(a.contains("opaque=\"o\""));
    EXPECT_TRUE(a.contains("response=\"" +
                           sipDigestResponse("1001", "pbx", "secret", "REGISTER", "sip:pbx", "n1",
                                             "00000002", "c0ffee", "auth") +
                           '"'));
    EXPECT_FALSE(a.contains("secret"));

    const auto plain = SipDigestChallenge::parse("Digest realm=\"pbx\", nonce=\"n1\"");
    const QByteArray b = sipAuthorizationValue(*plain, credentials, "INVITE", "sip:2@pbx", 1, "x");
    // Without qop in the challenge, the count 1 and the cnonce "x" stay out of the header and of
    // the hash.
    EXPECT_FALSE(b.contains("qop"));
    EXPECT_FALSE(b.contains("cnonce"));
    EXPECT_TRUE(b.contains(
        sipDigestResponse("1001", "pbx", "secret", "INVITE", "sip:2@pbx", "n1", {}, {}, {})));
}

} // namespace
