/*
 * Turns an approved top-up into the bytes of a one-page PDF and derives the file name offered for
 * it. The build first shapes every text into an element, awaiting one after the other, and only
 * then opens the writer and paints from top to bottom without suspending again. Each block's
 * measured height sets where the next one starts. Missing values become a dash before shaping, so
 * a details row is never left out. Failures to load or write surface as exceptions from the
 * awaited task.
 */
#include "features/deposit/presentation/pdf/deposit_receipt_pdf_builder.h"

#include "l10n/texts/deposit_texts.h"
#include "shared/assets/asset_resolver.h"
#include "utils/format/price_formatter.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/pdf/pdf_element.h"
#include "utils/pdf/pdf_shaped_style.h"
#include "utils/pdf/pdf_shaped_text.h"

#include <QBuffer>
#include <QFont>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

const QColor kReceiptPrimary(0x1D, 0x2A, 0xA6);
const QColor kReceiptLabel(0x79, 0x7C, 0x9A);
const QColor kReceiptInk(0x15, 0x17, 0x2B);
const QColor kReceiptPanel(0xF7, 0xF8, 0xFB);
const QColor kReceiptBorder(0xE6, 0xE7, 0xF0);
const QColor kReceiptGradientStart(0x63, 0x66, 0xF1);
const QColor kReceiptGradientEnd(0xA8, 0x55, 0xF7);

// Both are in points. The row padding applies above and below, so a row with text 12 high takes
// 22.
constexpr double kReceiptBoxPadding = 16;
constexpr double kReceiptRowPadding = 5;

// Text of spaces alone counts as missing; other text is returned as it came, outer spaces
// included.
QString receiptDash(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

QString receiptDate(const std::optional<QDateTime>& time) {
    return time ? UtilDateTimeParser::formatDateShort(*time) : QStringLiteral("-");
}

// Control characters and what Windows, macOS or Linux refuse in a name.
QString receiptSafeName(const QString& raw) {
    QString last = raw;
    // lastIndexOf gives -1 for an absent separator, so the larger result is the last separator of
    // either kind, and -1 only when there is none. Both kinds count on every platform: "a/b\c"
    // leaves "c". A name that ends in a separator leaves nothing, and fileName then turns to the
    // id.
    const qsizetype slash = std::max(last.lastIndexOf(u'/'), last.lastIndexOf(u'\\'));
    if (slash >= 0) {
        last = last.mid(slash + 1);
    }
    QString kept;
    kept.reserve(last.size());
    for (const QChar c : last) {
        // The format category holds invisible characters such as direction marks, which can make a
        // name display differently from what it contains.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            QStringLiteral(":*?\"<>|").contains(c)) {
            continue;
        }
        kept.append(c);
    }
    // Trimming follows the filter because a dropped character can expose a space: "INV-7 ?" first
    // becomes "INV-7 " and then "INV-7". It also has to precede the dot test, which compares the
    // whole name.
    kept = kept.trimmed();
    // "." and ".." name folders, not files.
    if (kept == QLatin1String(".") || kept == QLatin1String("..")) {
        kept.clear();
    }
    return kept;
}

struct ReceiptRow {
    PdfElement label;
    PdfElement value;
};

PdfShapedStyle receiptStyle(double size, const QColor& color, bool bold) {
    PdfShapedStyle style;
    style.fontSize = size;
    style.color = color;
    style.bold = bold;
    return style;
}

} // namespace

DepositReceiptTexts DepositReceiptTexts::of(const DepositTexts& texts) {
    // Filled by position, so this order must follow the struct's declaration. All the fields are
    // strings, and a swapped pair would still compile and print under the wrong label.
    return DepositReceiptTexts{texts.deposit_receipt_title(),
                               texts.deposit_company(),
                               texts.deposit_bank(),
                               texts.deposit_transfer_date(),
                               texts.deposit_transaction_no(),
                               texts.deposit_request_date(),
                               texts.deposit_approved_date(),
                               texts.deposit_status(),
                               texts.deposit_approved(),
                               texts.deposit_total_amount(),
                               texts.deposit_ks(),
                               texts.deposit_download_receipt()};
}

QString DepositReceiptPdfBuilder::fileName(const DepositRequest& request) {
    QString name = receiptSafeName(request.invoiceNo);
    // An invoice number "A/15" gives deposit_receipt_15.pdf. If cleaning empties the id as well,
    // the prefix and extension still form a file name.
    if (name.isEmpty()) {
        name = receiptSafeName(request.id);
    }
    return QStringLiteral("deposit_receipt_") + name + QStringLiteral(".pdf");
}

// The arguments are taken by value because the coroutine suspends while shaping; its frame then
// owns them, whatever happens to the caller's objects.
QCoro::Task<QByteArray> DepositReceiptPdfBuilder::build(QString companyName,
                                                        DepositReceiptTexts texts,
                                                        DepositRequest request) {
    // Fonts and logo come first, so a missing asset ends the build before any text is shaped.
    PdfShapedText::ensureFontsLoaded();
    QSvgRenderer logo(AssetResolver::resolve(QString::fromLatin1(logoAsset)));
    if (!logo.isValid()) {
        throw std::runtime_error("the receipt logo cannot be loaded");
    }

    // Every block is shaped before the page is opened.
    QCoro::Task<PdfElement> titleTask =
        PdfShapedText::build(texts.title, receiptStyle(24, kReceiptPrimary, true));
    const PdfElement title = co_await titleTask;
    QCoro::Task<PdfElement> invoiceTask = PdfShapedText::build(
        receiptDash(request.invoiceNo), receiptStyle(10, kReceiptLabel, false));
    const PdfElement invoice = co_await invoiceTask;

    // The rows print in this order. The status row shows the approved wording without looking at
    // the request's own status, so callers must pass only approved requests. An absent transaction
    // number goes through an empty string to the dash.
    const std::pair<QString, QString> details[] = {
        {texts.company, receiptDash(companyName)},
        {texts.bank, receiptDash(request.bankName)},
        {texts.transferDate, receiptDate(request.transferDate)},
        {texts.transactionNo, receiptDash(request.transactionNo.value_or(QString()))},
        {texts.requestDate, receiptDate(request.createdAt)},
        {texts.approvedDate, receiptDate(request.approvedAt)},
        {texts.status, receiptDash(texts.approved)},
    };
    std::vector<ReceiptRow> rows;
    for (const auto& [label, value] : details) {
        QCoro::Task<PdfElement> labelTask =
            PdfShapedText::build(label, receiptStyle(10, kReceiptLabel, false));
        PdfElement labelElement = co_await labelTask;
        QCoro::Task<PdfElement> valueTask =
            PdfShapedText::build(value, receiptStyle(10, kReceiptInk, true));
        PdfElement valueElement = co_await valueTask;
        rows.push_back({std::move(labelElement), std::move(valueElement)});
    }
    QCoro::Task<PdfElement> totalLabelTask =
        PdfShapedText::build(texts.totalAmount, receiptStyle(14, kReceiptInk, true));
    const PdfElement totalLabel = co_await totalLabelTask;
    // The cast to double is exact for whole amounts up to 2^53, so no kyat is lost to rounding in
    // that range.
    QCoro::Task<PdfElement> totalTask =
        PdfShapedText::build(PriceFormatter::groupedWhole(double(request.amount)) + u' ' + texts.ks,
                             receiptStyle(14, kReceiptPrimary, true));
    const PdfElement total = co_await totalTask;

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The painter is declared after the writer and is therefore destroyed first, also when an
        // exception unwinds this scope; the buffer outlives both.
        QPdfWriter writer(&out);
        // At 72 dots per inch one painter unit is one point, which lets the page constants serve
        // directly as coordinates.
        writer.setResolution(72);
        writer.setTitle(texts.title);
        // Zero page margins put the origin at the paper's corner. The content keeps its own margin
        // below, while the bar can reach the edges.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw std::runtime_error("the receipt page cannot be opened");
        }
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QFont font(PdfShapedText::fontFamily());
        painter.setFont(font);

        // The bar lies under the margins, along the whole bottom edge.
        const QRectF bar(0, pageHeight - barHeight, pageWidth, barHeight);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        gradient.setColorAt(0, kReceiptGradientStart);
        gradient.setColorAt(1, kReceiptGradientEnd);
        painter.fillRect(bar, gradient);

        // With a margin of 32 the content runs from 32 to 563.28 and is 531.28 wide.
        const double left = margin;
        const double right = pageWidth - margin;
        const double width = right - left;
        double y = margin;

        // Header: the logo, and the title over the invoice number at the right edge.
        logo.render(&painter, QRectF(left, y, logoSize, logoSize));
        // Leaves 16 points between the logo and the widest title: 531.28 - 44 - 16 = 471.28.
        const double titleRoom = width - logoSize - 16;
        const QSizeF titleSize = title.layoutSize(painter, titleRoom);
        const QSizeF invoiceSize = invoice.layoutSize(painter, titleRoom);
        // Right alignment comes from the measured width, so the size has to be known before
        // painting.
        title.paint(painter,
                    QRectF(right - titleSize.width(), y, titleSize.width(), titleSize.height()));
        invoice.paint(painter, QRectF(right - invoiceSize.width(), y + titleSize.height() + 4,
                                      invoiceSize.width(), invoiceSize.height()));
        y += std::max(logoSize, titleSize.height() + 4 + invoiceSize.height()) + 24;

        // Details: label at the left taking the free width, value at the right.
        const double inner = width - 2 * kReceiptBoxPadding;
        // Measured in a pass of its own, because the panel must be drawn beneath the text and its
        // height depends on all rows. Entries are label then value, under the same index as the
        // row.
        std::vector<std::pair<QSizeF, QSizeF>> sizes;
        double boxHeight = 2 * kReceiptBoxPadding;
        for (const ReceiptRow& row : rows) {
            // The value is measured first and is offered at most 60 percent of the inner width;
            // the label gets the rest less a gap of 8. Of 499.28, a value 120 wide leaves 371.28.
            const QSizeF value = row.value.layoutSize(painter, inner * 0.6);
            const QSizeF label = row.label.layoutSize(painter, inner - value.width() - 8);
            sizes.emplace_back(label, value);
            // Must grow by the same step as rowY in the paint loop, or the rows no longer fit the
            // panel. Rows 12 and 24 high give 32 + 22 + 34 = 88.
            boxHeight += 2 * kReceiptRowPadding + std::max(label.height(), value.height());
        }
        const QRectF box(left, y, width, boxHeight);
        painter.setPen(QPen(kReceiptBorder, 1));
        painter.setBrush(kReceiptPanel);
        painter.drawRoundedRect(box, 6, 6);
        double rowY = y + kReceiptBoxPadding;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [label, value] = sizes[i];
            const double height = std::max(label.height(), value.height());
            const double top = rowY + kReceiptRowPadding;
            rows[i].label.paint(
                painter, QRectF(left + kReceiptBoxPadding, top, label.width(), label.height()));
            rows[i].value.paint(painter, QRectF(right - kReceiptBoxPadding - value.width(), top,
                                                value.width(), value.height()));
            rowY += 2 * kReceiptRowPadding + height;
        }
        y += boxHeight + 16;

        // Total.
        const QSizeF totalSize = total.layoutSize(painter, width * 0.6);
        const QSizeF totalLabelSize = totalLabel.layoutSize(painter, width - totalSize.width() - 8);
        const double totalHeight = std::max(totalSize.height(), totalLabelSize.height());
        // The lower of the two is centred against the taller: heights 20 and 16 move it down by 2.
        totalLabel.paint(painter, QRectF(left, y + (totalHeight - totalLabelSize.height()) / 2,
                                         totalLabelSize.width(), totalLabelSize.height()));
        total.paint(painter,
                    QRectF(right - totalSize.width(), y + (totalHeight - totalSize.height()) / 2,
                           totalSize.width(), totalSize.height()));
        // Ended explicitly, since the painter's destructor would discard the result and a failed
        // write would go unnoticed.
        if (!painter.end()) {
            throw std::runtime_error("the receipt page cannot be written");
        }
    }
    co_return bytes;
}
