#pragma once

#include <QCoroTask>
#include <QString>

class PdfElement;
class QFont;
struct PdfShapedStyle;

// Text runs for generated PDFs. A run with Myanmar characters is shaped by
// Qt's text layout and placed as a 4x PNG picture, so its syllables keep their
// marks in every viewer; other runs stay PDF text.
class PdfShapedText {
public:
    static constexpr int kScale = 4;
    static const QString& fontFamily();

    static bool containsMyanmar(const QString& text);
    static QCoro::Task<PdfElement> build(QString text, PdfShapedStyle style);

    // The picture of one run. Throws when the fonts cannot be loaded or the
    // picture cannot be encoded.
    static QCoro::Task<PdfElement> image(QString text, PdfShapedStyle style);

    // The font a run's picture is drawn with, at the picture's 4x size.
    static QFont scaledFont(const PdfShapedStyle& style);

    // Registers the PDF font family once per process; a failure is thrown and
    // the next call tries again.
    static void ensureFontsLoaded();
};
