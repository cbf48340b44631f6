#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

// The bundled fonts: "Poppins" for text and "MyanUni", the Myanmar fallback,
// which a bundled Myanmar font stands in for.
class AppFonts {
public:
    static QString primaryFamily() { return QStringLiteral("Poppins"); }
    static QString myanmarFamily() { return QStringLiteral("MyanUni"); }
    // The family actually drawn for "MyanUni".
    static QString myanmarStandInFamily() { return QStringLiteral("Noto Sans Myanmar"); }

    // Registers the bundled font files once per process and maps "MyanUni" to
    // the stand-in. False when a file is missing or rejected (logged); text then
    // falls back to the system's fonts.
    static bool registerBundled();

    // The family list a QFont is given so Myanmar text falls back per glyph.
    static QStringList families();

    // Gives the widget's own font this pixel size and weight.
    static void apply(QWidget& widget, int pixelSize, QFont::Weight weight);
};
