#pragma once

#include <QColor>
#include <QString>

#include <optional>

// One entry of a CommonPopupMenuButton: what it reports and how it looks.
// Without a colour the entry takes the theme's on-surface colour.
template <typename T> struct CommonPopupMenuEntry {
    T value;
    QString label;
    QString iconPath;
    std::optional<QColor> color;
    bool enabled = true;
};
