/*
 * These tests check the decisions the chat rendering helpers make about attachments, and the
 * geometry of the picture mosaic. The RenderingHelpersTest cases first write state through the
 * fixture (confidential slugs, saved downloads, the user's name), then pass the fixture's
 * container to a free helper that reads that state back. The document kind and mosaic tests need
 * no container: they run tables of inputs through functions whose results depend on the arguments
 * alone.
 */
#include "bubble_content_fixture.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "features/conversation/presentation/widgets/attachments/image_attachment_mosaic.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "features/document/domain/document_kind.h"

#include <QRect>

namespace {

class RenderingHelpersTest : public BubbleContentTest {};

TEST_F(RenderingHelpersTest, DownloadControlShowsForAllowedLiveFilesOrASavedCopy) {
    struct Case {
        const char* name;
        bool purged;
        bool confidential;
        bool saved;
        bool shown;
    };
    // A saved copy outweighs both obstacles: the purged and the confidential rows flip from hidden
    // to shown when only the saved flag changes.
    const Case cases[] = {
        {"live file, downloads allowed", false, false, false, true},
        {"purged file", true, false, false, false},
        {"purged file with a saved copy", true, false, true, true},
        {"confidential conversation", false, true, false, false},
        {"confidential with a saved copy", false, true, true, true},
    };
    // Gives each row its own conversation and file. The loop never unmarks a confidential slug, so
    // a shared one would carry that state into later rows.
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString slug = QStringLiteral("room%1").arg(i);
        // The slug above must be built before this increment, so that room3 goes with f3.
        Attachment file = attachment(QStringLiteral("f%1").arg(i++), AttachmentType::file,
                                     QStringLiteral("a.pdf"));
        file.isPurged = c.purged;
        if (c.confidential) {
            markConfidential(slug);
        }
        setSaved(file.id, c.saved);
        EXPECT_EQ(shouldShowAttachmentDownloadControl(*container, file, slug), c.shown);
    }
    // Without a slug everything is allowed.
    EXPECT_TRUE(shouldShowAttachmentDownloadControl(
        *container, attachment(QStringLiteral("x"), AttachmentType::file, QStringLiteral("b")),
        std::nullopt));
}

TEST_F(RenderingHelpersTest, SavedCopyFollowsTheDownloadRecords) {
    const Attachment file =
        attachment(QStringLiteral("s1"), AttachmentType::file, QStringLiteral("a.pdf"));
    QList<bool> seen;
    // Registered before the first save so that change is recorded. The expected list holds a
    // single true, so registering must not deliver the initial false either.
    container->listen(hasSavedCopyProvider(file.id), window.get(),
                      [&seen](bool saved) { seen << saved; });
    EXPECT_FALSE(hasSavedCopy(*container, file));
    setSaved(file.id, true);
    // Changes the same kind of record for a different id, which must add no second entry to the
    // list.
    setSaved(QStringLiteral("other"), true);
    EXPECT_TRUE(hasSavedCopy(*container, file));
    // Only the saved fact of this attachment reaches its listeners.
    EXPECT_EQ(seen, QList<bool>{true});
}

TEST_F(RenderingHelpersTest, WatermarkNameIsTheUsersNameOnlyInConfidentialConversations) {
    EXPECT_EQ(confidentialWatermarkName(*container, std::nullopt), std::nullopt);
    EXPECT_EQ(confidentialWatermarkName(*container, QStringLiteral("open")), std::nullopt);
    markConfidential(QStringLiteral("secret"));
    EXPECT_EQ(confidentialWatermarkName(*container, QStringLiteral("secret")),
              std::optional<QString>(QStringLiteral("Aye")));
    // The conversation is still confidential here, but a name made only of spaces counts as no
    // name and gives no watermark.
    setUserName(QStringLiteral("   "));
    EXPECT_EQ(confidentialWatermarkName(*container, QStringLiteral("secret")), std::nullopt);
}

TEST_F(RenderingHelpersTest, SpotlightLocksOnlyMarkedFilesInConfidentialConversations) {
    Attachment marked =
        attachment(QStringLiteral("p1"), AttachmentType::file, QStringLiteral("deal.pdf"));
    marked.isSpotlight = true;
    // Copied from the marked file, id included, so the spotlight flag is the only difference
    // between the two.
    Attachment plain = marked;
    plain.isSpotlight = false;
    markConfidential(QStringLiteral("secret"));
    EXPECT_TRUE(confidentialSpotlightLockAvailable(*container, QStringLiteral("secret")));
    EXPECT_FALSE(confidentialSpotlightLockAvailable(*container, std::nullopt));
    EXPECT_TRUE(confidentialDocumentSpotlight(*container, QStringLiteral("secret"), marked));
    EXPECT_FALSE(confidentialDocumentSpotlight(*container, QStringLiteral("secret"), plain));
    EXPECT_FALSE(confidentialDocumentSpotlight(*container, QStringLiteral("open"), marked));
}

TEST(DocumentKindTest, NameDecidesElseTheAddressPath) {
    struct Case {
        QString name;
        QString url;
        DocumentKind kind;
    };
    // The address counts only up to its query or fragment: movie.mov?sig=a.pdf#t=1 is a video
    // despite the .pdf in its query. It is consulted when the name has no extension, as with
    // noext. Letter case is ignored.
    const Case cases[] = {
        {QStringLiteral("Clip.MP4"), QString(), DocumentKind::video},
        {QString(), QStringLiteral("https://cdn.example.com/v/movie.mov?sig=a.pdf#t=1"),
         DocumentKind::video},
        {QStringLiteral("report.pdf"), QStringLiteral("https://x/clip.mp4"), DocumentKind::pdf},
        {QStringLiteral("report.final.PDF"), QString(), DocumentKind::pdf},
        {QStringLiteral("noext"), QStringLiteral("uploads/notes.docx"), DocumentKind::wordDocument},
        {QStringLiteral("Budget.xlsx"), QString(), DocumentKind::spreadsheet},
        {QStringLiteral("old.doc"), QString(), DocumentKind::unsupported},
        {QStringLiteral("track.m4a"), QString(), DocumentKind::unsupported},
        {QStringLiteral("archive.zip"), QString(), DocumentKind::unsupported},
        {QStringLiteral("README"), QString(), DocumentKind::unsupported},
        {QStringLiteral("dot."), QStringLiteral("https://x/file"), DocumentKind::unsupported},
        // A known name's extension wins even when it is not previewable.
        {QStringLiteral("old.doc"), QStringLiteral("https://x/files/old.pdf"),
         DocumentKind::unsupported},
        {QStringLiteral("REPORT.PDF"), QString(), DocumentKind::pdf},
        {QString(), QStringLiteral("https://x/files/a.docx?x=1"), DocumentKind::wordDocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.url.toStdString());
        EXPECT_EQ(resolveDocumentKind(c.name, c.url), c.kind);
    }
}

TEST(MosaicLayoutTest, RowsByCountFillTheWidthWithoutOverlap) {
    // At width 280: the hero is 210 high (4 : 3), a row of 2 is 112 (ratio 2.5), a row of
    // k below the hero is 280 / (k × 1.25) high.
    struct Case {
        int count;
        QList<int> rows; // tiles per row, top to bottom, the hero counted as one row of 3
        int height;
    };
    // Rows are 4 pixels apart. With 13 pictures the hero takes 3 and leaves 10, laid out as 3, 3,
    // 2, 2; a row of 3 is 280 / 3.75 = 74.7, rounded to 75. Four pictures are an exception: their
    // two rows fill 280 in height, not 112 + 4 + 112.
    const Case cases[] = {
        {0, {}, 0},
        {1, {}, 0}, // the plain preview, not a tile
        {2, {2}, 112},
        {3, {3}, 210},
        {4, {2, 2}, 280},
        {5, {3, 2}, 210 + 4 + 112},
        {7, {3, 2, 2}, 210 + 4 + 112 + 4 + 112},
        {13, {3, 3, 3, 2, 2}, 210 + 4 + 75 + 4 + 75 + 4 + 112 + 4 + 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QList<QRect> rects = ImageAttachmentMosaic::tileRects(c.count, 280);
        // For 0 or 1 pictures the list is empty, so the loop below is skipped and rows and bottom
        // keep their empty and zero values. The assert also ends the test before rects[0] and
        // rects[1] could be read from a short list.
        ASSERT_EQ(rects.size(), c.count < 2 ? 0 : c.count);
        QList<int> rows;
        QList<int> rowTops;
        int bottom = 0;
        for (int i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].left(), 0);
            // QRect::right() is left + width - 1, so 279 is the last column of a 280 wide area.
            // The + 1 on bottom() below corrects for the same convention.
            EXPECT_LE(rects[i].right(), 279);
            bottom = std::max(bottom, rects[i].bottom() + 1);
            for (int j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " and " << j;
            }
            // The hero's two stacked pictures belong to its row.
            const bool inHero = c.count == 3 || (c.count >= 5 && i < 3);
            // Rebuilds the rows from the tile order. In the hero only tile 0 opens a row, as the
            // lower stacked picture has a different top and would otherwise count as a new one.
            // Elsewhere a changed top opens a row: with 5 pictures, tiles 0 to 2 give 3, tile 3
            // starts a row and tile 4 joins it, giving 3, 2.
            if (inHero ? i == 0 : (rowTops.isEmpty() || rects[i].top() != rowTops.last())) {
                rows << 1;
                rowTops << rects[i].top();
            } else {
                ++rows.last();
            }
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(bottom, c.height);
        if (c.count == 3 || c.count >= 5) {
            // The hero's first picture takes 55 % of the width and its full height.
            EXPECT_EQ(rects[0].width(), 152);
            EXPECT_EQ(rects[0].height(), 210);
            // The second picture starts after the first one's 152 pixels and the gap of 4.
            EXPECT_EQ(rects[1].left(), 156);
        }
    }
    // Ten splits into 3, 3, 2, 2 and not 3, 3, 3, 1, so no picture is left alone in a row. The
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(ImageAttachmentMosaic::balancedRows(10), (QList<int>{3, 3, 2, 2}));
    EXPECT_EQ(ImageAttachmentMosaic::balancedRows(0), QList<int>{});
}

} // namespace
