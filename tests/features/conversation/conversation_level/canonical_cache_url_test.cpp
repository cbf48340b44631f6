#include "features/cache/domain/canonical_cache_url.h"
#include "features/conversation/presentation/providers/image_preview_size_memo.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CanonicalCacheUrl, KeepsSchemeHostPathAndAnExplicitNonDefaultPort) {
    const struct {
        const char* address;
        const char* key;
    } rows[] = {
        {"https://cdn.example.com/a/b.png?sig=1&exp=2#frag", "https://cdn.example.com/a/b.png"},
        {"https://CDN.Example.com/a.png", "https://cdn.example.com/a.png"},
        {"https://user:secret@cdn.example.com/a.png", "https://cdn.example.com/a.png"},
        {"https://cdn.example.com:443/a.png", "https://cdn.example.com/a.png"},
        {"http://cdn.example.com:80/a.png", "http://cdn.example.com/a.png"},
        {"http://cdn.example.com:8080/a.png", "http://cdn.example.com:8080/a.png"},
        {"https://cdn.example.com:80/a.png", "https://cdn.example.com:80/a.png"},
        {"http://127.0.0.1:8080/dev-files/7/x.png?t=1", "http://127.0.0.1:8080/dev-files/7/x.png"},
        {"https://cdn.example.com/a%20b.png", "https://cdn.example.com/a%20b.png"},
        {"https://cdn.example.com", "https://cdn.example.com"},
        {"relative/path.png", "relative/path.png"},
        {"file:///tmp/x.png", "file:///tmp/x.png"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(canonicalCacheUrl(QString::fromUtf8(row.address)), QString::fromUtf8(row.key))
            << row.address;
    }
}

TEST(CanonicalCacheUrl, TextThatIsNotAUrlRaisesAFormatError) {
    for (const char* address :
         {"http://[::1", "http://exa mple.com/a.png", "https://host:99999/a"}) {
        EXPECT_THROW(canonicalCacheUrl(QString::fromUtf8(address)), CacheUrlFormatError) << address;
    }
}

TEST(ImagePreviewSizeMemo, StoresOnlyUsableSizesUnderTheCanonicalKey) {
    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    constexpr qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const struct {
        QSizeF size;
        bool stored;
    } rows[] = {
        {{320, 240}, true}, {{1, 1}, true},     {{0.5, 100}, false}, {{100, 0}, false},
        {{inf, 10}, false}, {{10, nan}, false}, {{-5, 10}, false},
    };
    for (const auto& row : rows) {
        ImagePreviewSizeMemo memo;
        memo.record(row.size, QStringLiteral("https://cdn.example.com/a.png"));
        EXPECT_EQ(memo.sizeFor(QStringLiteral("https://cdn.example.com/a.png")).has_value(),
                  row.stored)
            << row.size.width() << "x" << row.size.height();
    }

    // Signed links of one image share an entry; a later size replaces the earlier.
    ImagePreviewSizeMemo memo;
    memo.record({200, 100}, QStringLiteral("https://cdn.example.com/a.png?sig=1"));
    memo.record({400, 300}, QStringLiteral("https://cdn.example.com/a.png?sig=2#x"));
    EXPECT_EQ(memo.size(), 1);
    EXPECT_EQ(memo.sizeFor(QStringLiteral("https://cdn.example.com/a.png?sig=3")),
              QSizeF(400, 300));
    EXPECT_FALSE(memo.sizeFor(QStringLiteral("https://cdn.example.com/b.png")));

    // An address that is not a URL is its own key.
    memo.record({50, 60}, QStringLiteral("http://[::1"));
    EXPECT_EQ(memo.sizeFor(QStringLiteral("http://[::1")), QSizeF(50, 60));
    EXPECT_EQ(memo.size(), 2);
}
