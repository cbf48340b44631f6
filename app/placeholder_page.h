#pragma once

#include <QWidget>

// Shown where a screen of the app does not exist yet, with the screen's title.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& subtitle = QStringLiteral("Starting…"),
                             QWidget* parent = nullptr);
};
