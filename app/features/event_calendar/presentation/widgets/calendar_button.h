#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

// The calendar's small buttons, painted: an optional outlined (or filled) box holding an icon,
// a text, or a text followed by a small icon (a chevron). Screen readers see a push button
// named by its text, or by its accessible name when it shows only an icon.
class CalendarButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        bool outlined = false;
        double radius = 8;
        // A filled box; none: transparent.
        std::optional<QColor> fill;
        // The theme's border colour when not given.
        std::optional<QColor> borderColor;
        QString icon;
        int iconSize = 16;
        // The accent colour when not given.
        std::optional<QColor> iconColor;
        // The icon after the text instead of before it.
        bool iconAfterText = false;
        int fontSize = 14;
        int fontWeight = 500;
        // The main text colour when not given.
        std::optional<QColor> textColor;
        int paddingX = 10;
        int gap = 4;
        double opacity = 1.0;
    };

    explicit CalendarButton(const Look& look, const QString& text = QString(),
                            QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(const Look& look);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Look look_;
    // The focus ring shows only for focus the keyboard brought.
    bool keyboardFocus_ = false;
};
