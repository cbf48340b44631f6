#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QTimer>

#include <QCoroTask>
#include <QCoroTimer>
#include <QRectF>

#include <optional>

// PDFs written by hand, so a test can give a page any box and rotation.
struct HandPage {
    QRectF mediaBox{0, 0, 595, 842};
    std::optional<QRectF> cropBox;
    int rotate = 0;
    QByteArray text = "Hello";
    // Where the text starts, in user space.
    QPointF textAt{100, 700};
};

inline QByteArray handPdf(const QList<HandPage>& pages) {
    const auto box = [](const QRectF& r) {
        return "[" + QByteArray::number(r.left()) + " " + QByteArray::number(r.top()) + " " +
               QByteArray::number(r.right()) + " " + QByteArray::number(r.bottom()) + "]";
    };
    // 1 catalogue, 2 pages, 3 font, then a page and its content per page.
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray kids;
    for (const HandPage& page : pages) {
        const int pageObject = int(objects.size()) + 1;
        kids += QByteArray::number(pageObject) + " 0 R ";
        QByteArray dict = "<< /Type /Page /Parent 2 0 R /MediaBox " + box(page.mediaBox);
        if (page.cropBox) {
            dict += " /CropBox " + box(*page.cropBox);
        }
        if (page.rotate) {
            dict += " /Rotate " + QByteArray::number(page.rotate);
        }
        dict += " /Contents " + QByteArray::number(pageObject + 1) +
                " 0 R /Resources << /Font << /F1 3 0 R >> >> >>";
        objects.append(dict);
        const QByteArray content = "BT /F1 24 Tf " + QByteArray::number(page.textAt.x()) + " " +
                                   QByteArray::number(page.textAt.y()) + " Td (" + page.text +
                                   ") Tj ET";
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                       content + "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
                 QByteArray::number(pages.size()) + " >>";
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A signature picture: opaque red on its left half, opaque blue on its right, transparent
// nowhere, so an upright stamp is told from a turned one.
inline QImage twoColourSignature(int width = 300, int height = 100) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width / 2, height), QColor(255, 0, 0));
    painter.fillRect(QRect(width / 2, 0, width - width / 2, height), QColor(0, 0, 255));
    painter.end();
    return image;
}

inline QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bounding box of the pixels `match` accepts; empty when none.
template <class F> QRect pixelsWhere(const QImage& image, F match) {
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (match(line[x])) {
                found = found.united(QRect(x, y, 1, 1));
            }
        }
    }
    return found;
}

inline bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}
inline bool isBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80;
}

// A few milliseconds of the event loop, for work held open by a test.
inline QCoro::Task<> briefly() {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
}
