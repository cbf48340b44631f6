#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

// The bundled fonts: "Poppins" for text and "MyanUni", the Myanmar fallback,
// which a bundled Myanmar font stands in for; emoji come from the system's colour
// emoji font.
class AppFonts {
public:
    static QString primaryFamily() { return QStringLiteral("Poppins"); }
    static QString myanmarFamily() { return QStringLiteral("MyanUni"); }
    // The family actually drawn for "MyanUni".
    static QString myanmarStandInFamily() { return QStringLiteral("Noto Sans Myanmar"); }
    // The colour emoji font (fonts-noto-color-emoji).
    static QString emojiFamily() { return QStringLiteral("Noto Color Emoji"); }

    // Registers the bundled font files once per process, maps "MyanUni" to the
    // stand-in and gives both families the emoji font as their next fallback.
    // False when a file is missing or rejected (logged); text then falls back to
    // the system's fonts.
    static bool registerBundled();

    // The family list a QFont is given so Myanmar text falls back per glyph.
    static QStringList families();

    // Gives the widget's own font this pixel size and weight.
    static void apply(QWidget& widget, int pixelSize, QFont::Weight weight);
};
