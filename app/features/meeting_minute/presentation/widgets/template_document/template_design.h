#pragma once

#include <QColor>
#include <QString>

struct AppThemeData;

// The colours of a rendered template over the current theme.
struct TemplateDesign {
    QColor accent;
    QColor tintFill;
    QColor hairline;
    QColor muted;
    QColor onSurface;
    QColor link;
    QColor zebra;
    bool isLight = true;

    static TemplateDesign of(const AppThemeData& theme);

    // "Pros" green, "Cons" orange, "Risks" red (by the trimmed text), else the accent.
    QColor columnAccent(const QString& text) const;
    static bool hasColumnAccent(const QString& text);
    // columnAccent of the text trimmed and without its colons.
    QColor labelAccent(const QString& text) const;
};
