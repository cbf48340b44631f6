#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CommonInkWell;
class QLabel;

// A coloured text that acts like a button: size 13, semi-bold, 4 of padding, a hand cursor,
// no hover tint; Enter and Space press it when focused. Named for screen readers by its text.
class ProfileTextButton : public QWidget {
    Q_OBJECT
public:
    ProfileTextButton(const QString& text, const QColor& color, std::function<void()> onTap,
                      QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    CommonInkWell* inkWell() const { return well_; }
    // Without an action the text does nothing and the pointer is the plain arrow.
    void setOnTap(std::function<void()> onTap);

private:
    CommonInkWell* well_;
    QLabel* label_;
};

// The width of a profile sheet: 30 % of the screen on desktop sizes, else all of it.
double profileSheetWidth(const QWidget* context);
