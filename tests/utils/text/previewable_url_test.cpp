/*
 * Runs extractPreviewableUrl over a table of message texts and compares the link it returns with
 * the expected one. qstring_print.h makes a mismatch show as quoted text.
 */
#include "qstring_print.h"
#include "utils/text/previewable_url.h"

#include <gtest/gtest.h>

TEST(PreviewableUrl, PicksTheFirstLinkThatLooksLikeAPublicPage) {
    // A null link and an empty one compare equal under QString's operator==, so a row that expects
    // no link accepts either.
    struct Case {
        QString text;
        QString link; // null: none
    };
    const Case cases[] = {
        {"no links here", {}},
        {"ftp://example.com/file and www.example.com", {}},
        {"see https://example.com/news", "https://example.com/news"},
        {"HTTPS://Example.com/a", "HTTPS://Example.com/a"},
        {"http://example.com", "http://example.com"},
        // Trailing punctuation goes, the whole run of it.
        {"(see https://example.com/a).", "https://example.com/a"},
        {"wow https://example.com/a!", "https://example.com/a"},
        {"[https://example.com/wiki/Foo_(bar)]", "https://example.com/wiki/Foo_(bar"},
        {"<https://example.com/x>", "https://example.com/x"},
        {"\"https://example.com/q\"", "https://example.com/q"},
        {"https://example.com/a\u00A0next", "https://example.com/a"},
        // Private and local hosts.
        {"http://localhost:8080/x", {}},
        {"http://127.0.0.1/x", {}},
        {"http://0.0.0.0/", {}},
        {"http://[::1]/x", {}},
        {"http://10.0.0.5/x", {}},
        {"http://192.168.1.1/", {}},
        {"http://169.254.1.1/", {}},
        {"http://172.16.0.1/", {}},
        {"http://172.31.255.255/", {}},
        {"http://172.15.0.1/", "http://172.15.0.1/"},
        {"http://172.32.0.1/", "http://172.32.0.1/"},
        // API calls.
        {"https://api.example.com/items", {}},
        {"https://example.com/v2/api/items", {}},
        {"https://example.com/API/items", {}},
        // Pages versus files, by the last path segment only.
        {"https://example.com/", "https://example.com/"},
        {"https://example.com/index.html", "https://example.com/index.html"},
        {"https://example.com/page.PHP", "https://example.com/page.PHP"},
        {"https://example.com/logo.png", {}},
        {"https://example.com/file.pdf", {}},
        {"https://example.com/v1.2/items", "https://example.com/v1.2/items"},
        {"https://example.com/a?file=report.pdf#x.png",
         "https://example.com/a?file=report.pdf#x.png"},
        {"https://example.com/report.pdf?view=1", {}},
        // No host, nothing to preview.
        {"http:///path", {}},
        // The first is rejected, the second wins.
        {"https://example.com/logo.png then https://example.org/story",
         "https://example.org/story"},
    };
    // Rows are independent, and EXPECT lets the loop go on after a mismatch, so one run reports
    // each failing text.
    for (const Case& c : cases) {
        EXPECT_EQ(extractPreviewableUrl(c.text), c.link) << c.text.toStdString();
    }
}
