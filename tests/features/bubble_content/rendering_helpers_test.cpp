/*
 * Checks the decisions behind showing an attachment: its download control, saved copy, watermark
 * name, spotlight lock, document kind and mosaic layout. The fixture tests first set state in the
 * container through helpers such as markConfidential and setSaved, then ask a free function that
 * reads it. What one step sets still holds for the later steps of the same test, so the order of
 * calls matters. The last two tests need no container and compare results with tables of cases.
 */
#include "bubble_content_fixture.h"

#include "features/attachment/domain/entities/attachment.h"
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
    // A saved copy wins over both a purge and confidentiality; without one, either of them is
    // enough to hide the control.
    const Case cases[] = {
        {"live file, downloads allowed", false, false, false, true},
        {"purged file", true, false, false, false},
        {"purged file with a saved copy", true, false, true, true},
        {"confidential conversation", false, true, false, false},
        {"confidential with a saved copy", false, true, true, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own slug and file id, because a slug marked confidential stays so in
        // the shared container. The counter moves on only in the next statement, so the first case
        // uses room0 with f0.
        const QString slug = QStringLiteral("room%1").arg(i);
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
    // Collects what the listener is told. The single true expected at the end shows that the
    // initial false is not delivered and that saving "other" causes no second call.
    QList<bool> seen;
    container->listen(hasSavedCopyProvider(file.id), window.get(),
                      [&seen](bool saved) { seen << saved; });
    EXPECT_FALSE(hasSavedCopy(*container, file));
    setSaved(file.id, true);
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
    // A name of blanks counts as no name, so even a confidential conversation then yields no
    // watermark.
    setUserName(QStringLiteral("   "));
    EXPECT_EQ(confidentialWatermarkName(*container, QStringLiteral("secret")), std::nullopt);
}

TEST_F(RenderingHelpersTest, SpotlightLocksOnlyMarkedFilesInConfidentialConversations) {
    Attachment marked =
        attachment(QStringLiteral("p1"), AttachmentType::file, QStringLiteral("deal.pdf"));
    marked.isSpotlight = true;
    // A copy that differs only in the flag, so the flag alone explains the different answers
    // below.
    Attachment plain = marked;
    plain.isSpotlight = false;
    markConfidential(QStringLiteral("secret"));
    // Availability depends on the conversation alone; the check for a document needs the file's
    // flag as well, and a marked file in an unmarked conversation stays unlocked.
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
    // An extension in the name wins, whatever its letter case: report.pdf stays a pdf beside a
    // clip.mp4 address. With no usable extension, as in "noext" or "dot.", the address path
    // decides. Query and fragment don't count, so movie.mov followed by sig=a.pdf is a video.
    const Case cases[] = {
        {QStringLiteral("Clip.MP4"), QString(), DocumentKind::video},
        {QString(), QStringLiteral("https://cdn.example.com/v/movie.mov?sig=a.pdf#t=1"),
         DocumentKind::video},
        {QStringLiteral("report.pdf"), QStringLiteral("https://x/clip.mp4"), DocumentKind::pdf},
        {QStringLiteral("noext"), QStringLiteral("uploads/track.m4a"), DocumentKind::audio},
        {QStringLiteral("archive.tar.gz"), QString(), DocumentKind::archive},
        {QStringLiteral("dot."), QStringLiteral("https://x/file"), DocumentKind::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.url.toStdString());
        EXPECT_EQ(resolveDocumentKind(c.name, c.url), c.kind);
    }
}

TEST(MosaicLayoutTest, TilesFillTheWidthWithoutOverlapByCount) {
    struct Case {
        int count;
        int height; // of the whole mosaic at width 280
        QList<int> perRowBelowGroup;
    };
    // Heights follow from the width of 280 and gaps of 4. The group is 280 * 3 / 4 = 210 high; two
    // squares in a row are (280 - 4) / 2 = 138 each, three are (280 - 8) / 3 = 90 rounded down.
    // Five tiles thus take 210 + 4 + 138 = 352.
    const Case cases[] = {
        {2, 112, {}},            // a row of aspect 2.5
        {3, 210, {}},            // the group of 3 at 4:3
        {4, 280, {}},            // a 2 × 2 grid
        {5, 210 + 4 + 138, {2}}, // group, then a row of 2 squares
        {7, 210 + 4 + 138 + 4 + 138, {2, 2}},
        {9, 210 + 4 + 90 + 4 + 90, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QList<QRect> rects = ImageAttachmentMosaic::tileRects(c.count, 280);
        ASSERT_EQ(rects.size(), c.count);
        int bottom = 0;
        for (int i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].left(), 0);
            // QRect::right() and bottom() name the last pixel inside, so 279 is the limit for a
            // width of 280, and the height needs the + 1 below.
            EXPECT_LE(rects[i].right(), 279);
            bottom = std::max(bottom, rects[i].bottom() + 1);
            for (int j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " and " << j;
            }
        }
        EXPECT_EQ(bottom, c.height);
        // The first three tiles form the group, so only the rest is split into rows: 5 tiles leave
        // balancedRows(2), one row of 2.
        if (c.count > 4) {
            EXPECT_EQ(ImageAttachmentMosaic::balancedRows(c.count - 3), c.perRowBelowGroup);
        }
        // Four tiles are left out because they form an even grid with no large picture.
        if (c.count == 3 || c.count >= 5) {
            // The first picture of the group is the large one.
            EXPECT_GT(rects[0].width(), rects[1].width());
            EXPECT_EQ(rects[0].height(), 210);
        }
    }
    // Row sizes differ by at most one, with the fuller rows first: 7 becomes 3, 2, 2 and not 3, 3,
    // 1.
    EXPECT_EQ(ImageAttachmentMosaic::balancedRows(4), (QList<int>{2, 2}));
    EXPECT_EQ(ImageAttachmentMosaic::balancedRows(5), (QList<int>{3, 2}));
    EXPECT_EQ(ImageAttachmentMosaic::balancedRows(7), (QList<int>{3, 2, 2}));
}

} // namespace
