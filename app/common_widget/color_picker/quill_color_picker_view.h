#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QWidget>

#include <QCoroFwd>

#include <optional>

class ColorSwatchDot;
class CommonButton;
class CommonInkWell;
class CommonOutlinedButton;
class FreeColorPicker;
class QLabel;

// What the colour picker answers: a colour to apply, or `clear` to remove the
// format. Closing it any other way gives no answer at all.
struct ColorPickResult {
    std::optional<QColor> color;
    bool clear = false;
};
Q_DECLARE_METATYPE(ColorPickResult)

// The text or highlight colour picker of the rich-text editors: a header with
// the chosen colour, the preset swatches, a free saturation/value/hue picker
// with a hexadecimal field, "Clear" and "OK".
class QuillColorPickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 360;
    static constexpr qreal kCornerRadius = 16;
    static constexpr int kSwatchGap = 12;
    static constexpr int kButtonHeight = 50;
    static constexpr QRgb kDefaultHighlight = 0xFFFFF59D;
    static constexpr QRgb kDefaultText = 0xFF1D2AA6;

    QuillColorPickerView(const QColor& initialColor, bool isBackground, QWidget* parent = nullptr);

    // Opens the picker on `context`'s navigator (a dialog at desktop size, a
    // bottom sheet otherwise) and completes with its answer when it closes.
    static QCoro::Task<std::optional<ColorPickResult>> show(QWidget* context, QColor initialColor,
                                                            bool isBackground);

    // The stored attribute text: "#AARRGGBB", upper case.
    static QString hexFromColor(const QColor& color);
    // A stored colour: "#" signs are ignored; 3, 6 or 8 hexadecimal digits
    // (3 doubled, 6 made opaque, 8 alpha first); nothing otherwise.
    static std::optional<QColor> colorFromHex(const std::optional<QString>& text);
    // The preset swatches, in order.
    static QList<QColor> presets(bool isBackground);

    bool isBackground() const { return isBackground_; }
    const QColor& selected() const { return selected_; }
    // The swatch marked as chosen, or -1 when the chosen colour is no preset.
    int checkedSwatch() const;

    QLabel* titleLabel() const { return title_; }
    CommonInkWell* closeCross() const { return cross_; }
    const QList<ColorSwatchDot*>& swatches() const { return swatches_; }
    FreeColorPicker* freePicker() const { return free_; }
    CommonOutlinedButton* clearButton() const { return clear_; }
    CommonButton* okButton() const { return ok_; }

    // Draws its own rounded card (the dialog form); the sheet draws its own.
    void setPaintsCard(bool paints);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // Emitted once, as the picker closes: the answer, or nothing.
    void finished(const std::optional<ColorPickResult>& result);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void select(const QColor& color, bool fromFreePicker = false);
    void close(const std::optional<ColorPickResult>& result);
    void retranslate();

    bool isBackground_;
    QColor selected_;
    bool paintsCard_ = true;
    bool closed_ = false;

    QLabel* title_ = nullptr;
    QWidget* chosenDot_ = nullptr;
    CommonInkWell* cross_ = nullptr;
    QWidget* swatchArea_ = nullptr;
    QList<ColorSwatchDot*> swatches_;
    FreeColorPicker* free_ = nullptr;
    CommonOutlinedButton* clear_ = nullptr;
    QLabel* clearLabel_ = nullptr;
    CommonButton* ok_ = nullptr;
};
