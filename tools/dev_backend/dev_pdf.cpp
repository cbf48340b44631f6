/*
 * Builds small PDFs as plain bytes. One function numbers the given object bodies, records where
 * each starts and closes the file with the table a reader uses to find them; the other supplies
 * five objects that make a single page of text.
 */
#include "dev_pdf.h"

QByteArray devPdfOfObjects(const QList<QByteArray>& objects) {
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the table must point at the "N 0 obj" line
        // itself.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 heads the list of free objects, hence one entry more than there are objects.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        // An entry must be exactly 20 bytes, so the offset is padded to ten digits and a space
        // precedes the newline: 9 becomes "0000000009 00000 n ".
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray devOnePagePdf(const QByteArray& title, const QByteArray& line, int titleSize,
                         int lineGap) {
    // The second Td is relative to the first: with a `lineGap` of 32 the line sits at 760 - 32 =
    // 728.
    const QByteArray text = "BT /F1 " + QByteArray::number(titleSize) + " Tf 72 760 Td (" + title +
                            ") Tj 0 -" + QByteArray::number(lineGap) + " Td /F1 12 Tf (" + line +
                            ") Tj ET";
    return devPdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}
