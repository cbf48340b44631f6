#pragma once

#include <QObject>

// The factor every text of the application is drawn at (the user's text size). Fonts made
// with withTextStyle, AppTheme::font and AppFonts::apply take it; widgets styled through
// applyTextStyle follow its changes, and painted views that key their layouts by the font
// lay out again. Process-wide; lives on the UI thread.
class AppTextScale : public QObject {
    Q_OBJECT
public:
    static AppTextScale& instance();

    double factor() const { return factor_; }
    // Announces a different factor; the same again does nothing.
    void setFactor(double factor);

    // `pixels` at the current factor, rounded, at least 1.
    static int scaled(int pixels);

signals:
    void changed();

private:
    AppTextScale() = default;

    double factor_ = 1.0;
};
