/*
 * These tests build receipt PDFs, load the bytes back with Qt's PDF reader and judge the result by
 * its text and pixels. Further down, a fixture drives the download notifier against a fake backend
 * and a save dialog whose answer the test sets beforehand. A download fetches the request, asks
 * for a location if the request is approved, and writes the file. The notifier's state then tells
 * how it ended, so the tests start a download, wait until `downloadingId` is empty and look at the
 * error and saved flags.
 */
#include "deposit_wallet_fixture.h"
#include "dev_log_capture.h"

#include "features/deposit/presentation/pdf/deposit_receipt_pdf_builder.h"
#include "framework/async/coro.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>

namespace {

// Leaves `transactionNo` unset, so even this full request has one detail missing. The three dates
// fall on different days, so a date found in the text can be tied to one field.
DepositRequest approvedRequest() {
    DepositRequest request;
    request.id = QStringLiteral("dep-7");
    request.invoiceNo = QStringLiteral("INV-2026-0007");
    request.amount = 1234567;
    request.status = DepositRequestStatus::approved;
    request.bankName = QStringLiteral("KBZ Bank");
    request.transferDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    request.createdAt = QDateTime(QDate(2026, 3, 3), QTime(10, 15));
    request.approvedAt = QDateTime(QDate(2026, 3, 4), QTime(11, 30));
    return request;
}

DepositReceiptTexts receiptTexts(bool myanmar) {
    static const AppLocalizationsMy my;
    static const AppLocalizationsEn en;
    return DepositReceiptTexts::of(myanmar ? my.depositTexts() : en.depositTexts());
}

// The defaults describe a document that did not load: zero pages, no text and a null image. Size,
// text and raster come from the first page.
struct ReadBack {
    int pages = 0;
    QSizeF size;
    QString text;
    QImage raster;
};

ReadBack readBack(const QByteArray& pdf) {
    ReadBack back;
    // The document reads from this buffer, so the buffer is declared first and is therefore
    // destroyed last.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    // The result of the load is not looked at here. A failed load leaves a page count of 0, which
    // the callers' checks for one page turn into a test failure.
    document.load(&buffer);
    back.pages = document.pageCount();
    if (back.pages > 0) {
        back.size = document.pagePointSize(0);
        back.text = document.getAllText(0).text();
        // 72 dpi: one pixel a point.
        back.raster = document.render(0, back.size.toSize());
    }
    return back;
}

// A build that gives no value comes back as an empty array, which then reads back as zero pages.
QByteArray buildReceipt(const QString& company, bool myanmar, const DepositRequest& request) {
    auto built =
        runTask(DepositReceiptPdfBuilder::build(company, receiptTexts(myanmar), request), 20000);
    return built.value_or(QByteArray());
}

// How many pixels of `rect` are close to the receipt's primary blue.
int primaryPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. A
    // rectangle at x 343 with width 220 is scanned from 343 to 562.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits are loose because glyph edges blend into the background. White fails on
            // red and green, black fails on blue.
            if (c.blue() > 120 && c.red() < 90 && c.green() < 100) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

// Builds twice from one request: first as filled in above, then with its optional details cleared,
// to compare what is printed with what is replaced by a dash.
TEST(DepositReceiptPdf, AnApprovedRequestReadsBackWithItsDetailsAndDashesForWhatIsMissing) {
    DepositRequest request = approvedRequest();
    const QByteArray pdf = buildReceipt(QStringLiteral("Acme Trading"), false, request);
    ASSERT_FALSE(pdf.isEmpty());
    const ReadBack back = readBack(pdf);
    ASSERT_EQ(back.pages, 1);
    // A4 in points, 210 x 297 mm. The half point of slack allows for rounding in the file.
    EXPECT_NEAR(back.size.width(), 595.28, 0.5);
    EXPECT_NEAR(back.size.height(), 841.89, 0.5);
    for (const char* expected :
         {"Deposit Receipt", "INV-2026-0007", "Company", "Acme Trading", "Bank", "KBZ Bank",
          "Transfer date", "02 Mar 2026", "Transaction No.", "Request Date", "03 Mar 2026",
          "Approved Date", "04 Mar 2026", "Status", "Approved", "Total Amount", "1,234,567 Ks"}) {
        EXPECT_TRUE(back.text.contains(QString::fromLatin1(expected)))
            << expected << " in: " << back.text.toStdString();
    }
    // The bar along the bottom edge runs from indigo to purple.
    const QColor left = back.raster.pixelColor(4, back.raster.height() - 3);
    const QColor right = back.raster.pixelColor(back.raster.width() - 4, back.raster.height() - 3);
    EXPECT_GT(left.blue(), 200);
    // Purple has more red than indigo, so red must rise from left to right. A bar in one flat
    // colour would fail here.
    EXPECT_GT(right.red(), left.red() + 40);

    // No company, no transaction number, no dates, no invoice number: each shows "-".
    request.invoiceNo.clear();
    request.transactionNo.reset();
    request.transferDate.reset();
    request.approvedAt.reset();
    const ReadBack bare = readBack(buildReceipt(QString(), false, request));
    EXPECT_FALSE(bare.text.contains(QStringLiteral("2026-0007")));
    EXPECT_FALSE(bare.text.contains(QStringLiteral("02 Mar 2026")));
    EXPECT_FALSE(bare.text.contains(QStringLiteral("04 Mar 2026")));
    // `createdAt` was not cleared, so its date must survive. This also shows that the second PDF
    // has readable text, without which the absence checks above would pass on an empty page.
    EXPECT_TRUE(bare.text.contains(QStringLiteral("03 Mar 2026")));
    // Title's "-", then Company, Transfer date, Transaction No. and Approved Date.
    EXPECT_GE(bare.text.count(QStringLiteral("-")), 5) << bare.text.toStdString();
}

TEST(DepositReceiptPdf, InMyanmarTheTitleAndLabelsAreDrawnAndTheValuesStayText) {
    const QByteArray pdf = buildReceipt(QStringLiteral("Acme Trading"), true, approvedRequest());
    const ReadBack back = readBack(pdf);
    // Must stop the test on failure: with no page the text is empty and the two absence checks
    // below would pass for nothing.
    ASSERT_EQ(back.pages, 1);
    // Myanmar runs are shaped pictures, so the English words are gone from the text...
    EXPECT_FALSE(back.text.contains(QStringLiteral("Deposit Receipt")));
    EXPECT_FALSE(back.text.contains(QStringLiteral("Total Amount")));
    // ...while the server's values stay text.
    EXPECT_TRUE(back.text.contains(QStringLiteral("KBZ Bank")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("INV-2026-0007")));
    // The title is drawn in the primary blue at the top right, beside the logo.
    const QRect title(595 - 32 - 220, 32, 220, 34);
    // The box holds 220 x 34 = 7480 pixels, so 150 is about 2 percent: enough to prove that
    // something blue is drawn, without fixing the glyph shapes.
    EXPECT_GT(primaryPixels(back.raster, title), 150);
}

// Both slash kinds separate components, and characters such as : * ? and control codes are dropped
// from the last one. If nothing usable is left, as with "", ".." or "INV/", the request id takes
// its place and is cut the same way, so "../dep-8" gives dep-8.
TEST(DepositReceiptPdf, TheFileNameKeepsOnlyASafeLastComponentOfTheInvoiceNumber) {
    const struct {
        const char* invoice;
        const char* id;
        const char* name;
    } cases[] = {
        {"INV-2026-0007", "dep-7", "deposit_receipt_INV-2026-0007.pdf"},
        {"", "dep-7", "deposit_receipt_dep-7.pdf"},
        {"../../.ssh/authorized_keys", "dep-7", "deposit_receipt_authorized_keys.pdf"},
        {"C:\\Users\\me\\INV-9", "dep-7", "deposit_receipt_INV-9.pdf"},
        {"INV:1*2?\"<3>|\x01\x7f", "dep-7", "deposit_receipt_INV123.pdf"},
        {"..", "dep-7", "deposit_receipt_dep-7.pdf"},
        {"INV/", "../dep-8", "deposit_receipt_dep-8.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invoice);
        DepositRequest request;
        request.invoiceNo = QString::fromLatin1(c.invoice);
        request.id = QString::fromLatin1(c.id);
        EXPECT_EQ(DepositReceiptPdfBuilder::fileName(request), QString::fromLatin1(c.name));
    }
}

class DepositReceiptDownloadTest : public DepositWalletTest {
protected:
    DepositReceiptDownloadNotifier& receipts() {
        return container->read(depositReceiptDownloadProvider);
    }
    const DepositReceiptDownloadState& state() { return receipts().state(); }
    // Starts the download and returns without waiting. The task handle is dropped at the end of
    // the call while the coroutine runs on, so the outcome has to be read from the state.
    void download(const char* id) {
        QCoro::Task<void> running =
            receipts().download(receiptTexts(false), QString::fromLatin1(id));
        Q_UNUSED(running);
    }
    // Works only because download() sets `downloadingId` before it first suspends. Otherwise this
    // would see an idle notifier and return before the work began.
    bool settle() {
        return until([&] { return !state().downloadingId.has_value(); });
    }
    QTemporaryDir dir;
};

TEST_F(DepositReceiptDownloadTest, EachWayAnAttemptEndsLeavesItsOwnState) {
    watch(depositReceiptDownloadProvider);
    setCompany(QStringLiteral("c1"));
    serveRequest(request("pending", "pending_verification"));
    serveRequest(request("rejected", "rejected"));
    serveRequest(request("ok", "approved"));
    h.backend.onJson("GET", "/deposit/requests/gone", 404,
                     QJsonObject{{"message", "company_deposit_not_found"}});
    // The rows run in order on one notifier, so they also show that a new attempt clears the last
    // result: the dismissed "ok" row expects no error right after a row that failed. A null
    // location stands for a dismissed dialog, which is neither an error nor a save.
    const struct {
        const char* id;
        std::optional<QString> location;
        std::optional<QString> error;
        bool saved;
    } cases[] = {
        {"gone", std::nullopt, QStringLiteral("company_deposit_not_found"), false},
        {"pending", dir.filePath("p.pdf"), QStringLiteral("receipt_download_failed"), false},
        {"rejected", dir.filePath("r.pdf"), QStringLiteral("receipt_download_failed"), false},
        {"ok", std::nullopt, std::nullopt, false},
        {"ok", dir.filePath("no-such-folder/r.pdf"), QStringLiteral("receipt_download_failed"),
         false},
        {"ok", dir.filePath("saved.pdf"), std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.location.value_or("(dismissed)").toStdString());
        dialog->location = c.location;
        download(c.id);
        ASSERT_TRUE(settle());
        EXPECT_EQ(state().error, c.error);
        EXPECT_EQ(state().saved, c.saved);
    }
    // Only approved requests reached the dialog, titled and named as the receipt.
    ASSERT_EQ(dialog->asked.size(), 3);
    EXPECT_EQ(dialog->asked[0],
              (QStringList{"Download Receipt", "deposit_receipt_INV-ok.pdf", "pdf"}));
    QFile saved(dir.filePath("saved.pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("%PDF"));
}

TEST_F(DepositReceiptDownloadTest, ASecondCallWhileOneRunsIsIgnoredAndLogsNameTheNotifier) {
    DevLogCapture log;
    watch(depositReceiptDownloadProvider);
    serveRequest(request("a", "approved"));
    serveRequest(request("b", "approved"));
    dialog->location = dir.filePath("a.pdf");
    download("a");
    download("b");
    // Checked before the event loop runs again, so the first download is still under way and the
    // second call has not replaced its id.
    EXPECT_EQ(state().downloadingId, QStringLiteral("a"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(state().saved);
    EXPECT_EQ(h.backend.requestsTo("/deposit/requests/a").size(), 1);
    EXPECT_EQ(h.backend.requestsTo("/deposit/requests/b").size(), 0);
    EXPECT_EQ(dialog->asked.size(), 1);
    // Equal sizes mean that each captured line carries the notifier's name.
    EXPECT_EQ(log.lines.filter(QStringLiteral("DepositReceiptDownloadNotifier")).size(),
              log.lines.size());
    EXPECT_EQ(log.lines.filter(QStringLiteral("receipt ready for a")).size(), 1);
}

TEST_F(DepositReceiptDownloadTest, AResultAfterTheProviderWentIsDropped) {
    serveRequest(request("a", "approved"));
    dialog->location = dir.filePath("late.pdf");
    {
        // The subscription lasts only for this block, so the provider loses its listener while the
        // download is still running.
        ProviderSubscription watching = container->listen(depositReceiptDownloadProvider, [] {});
        download("a");
    }
    h.time.advance(0);
    // Proves that the request did go out. Without it, the missing dialog could simply mean that
    // the download never started.
    ASSERT_TRUE(until([&] { return !h.backend.requestsTo("/deposit/requests/a").isEmpty(); }));
    // The predicate never holds, so this spins for its whole limit and gives a late reply the time
    // to do harm.
    spinUntil([] { return false; }, 300);
    EXPECT_TRUE(dialog->asked.isEmpty()) << "no dialog for a page that was left";
    EXPECT_FALSE(QFile::exists(dir.filePath("late.pdf")));
}
