#include "utils/qr/qr_encoder.h"

#include <gtest/gtest.h>

namespace {

// A finder pattern with its top-left module at (x0, y0): a dark 7 x 7 ring, a light ring and a
// dark 3 x 3 core.
bool isFinderAt(const QrMatrix& m, int x0, int y0) {
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const int ring = std::min({x, y, 6 - x, 6 - y});
            const bool dark = ring != 1;
            if (m.isDark(x0 + x, y0 + y) != dark) {
                return false;
            }
        }
    }
    return true;
}

// The light separator around the finder whose corner is at (x0, y0).
bool hasLightSeparator(const QrMatrix& m, int x0, int y0) {
    const int sx = x0 == 0 ? 7 : x0 - 1;
    const int sy = y0 == 0 ? 7 : y0 - 1;
    for (int i = 0; i < 8; ++i) {
        const int along = (x0 == 0 ? 0 : x0 - 1) + i;
        const int down = (y0 == 0 ? 0 : y0 - 1) + i;
        if (m.isDark(along, sy) || m.isDark(sx, down)) {
            return false;
        }
    }
    return true;
}

TEST(QrEncoderTest, APayloadGivesTheVersionItsLengthNeedsWithItsThreeFinders) {
    // 36 bytes at level M need version 3: 29 modules a side.
    const std::optional<QrMatrix> code = QrEncoder::encode("velmora-mock-checkout:kbzPay:1000000");
    ASSERT_TRUE(code);
    ASSERT_EQ(code->size, 29);
    ASSERT_EQ(code->modules.size(), 29u * 29u);
    const int far = code->size - 7;
    EXPECT_TRUE(isFinderAt(*code, 0, 0));
    EXPECT_TRUE(isFinderAt(*code, far, 0));
    EXPECT_TRUE(isFinderAt(*code, 0, far));
    EXPECT_FALSE(isFinderAt(*code, far, far));
    EXPECT_TRUE(hasLightSeparator(*code, 0, 0));
    EXPECT_TRUE(hasLightSeparator(*code, far, 0));
    EXPECT_TRUE(hasLightSeparator(*code, 0, far));
    // Timing pattern: row 6 alternates between the top finders.
    for (int x = 8; x < far - 1; ++x) {
        EXPECT_EQ(code->isDark(x, 6), x % 2 == 0) << x;
    }
}

TEST(QrEncoderTest, SizesFollowTheTextAndOtherPayloadsGiveOtherModules) {
    const std::optional<QrMatrix> short_ = QrEncoder::encode("mmqr:50000");
    ASSERT_TRUE(short_);
    EXPECT_EQ(short_->size, 21); // 10 bytes at level M: version 1
    const std::optional<QrMatrix> a = QrEncoder::encode("velmora-mock-checkout:kbzPay:1000000");
    const std::optional<QrMatrix> b = QrEncoder::encode("velmora-mock-checkout:kbzPay:1000001");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size, b->size);
    EXPECT_NE(a->modules, b->modules);
    EXPECT_EQ(a->modules, QrEncoder::encode("velmora-mock-checkout:kbzPay:1000000")->modules);
    // Myanmar text goes as its UTF-8 bytes.
    EXPECT_TRUE(QrEncoder::encode(QString::fromUtf8("ဖြည့်သွင်း")));
}

TEST(QrEncoderTest, EmptyOrTooLongTextGivesNoCode) {
    EXPECT_FALSE(QrEncoder::encode(""));
    EXPECT_FALSE(QrEncoder::encode(QString(4000, QLatin1Char('x'))));
}

} // namespace
