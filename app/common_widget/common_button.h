#pragma once

#include <QAbstractButton>
#include <QColor>

#include <exception>
#include <functional>
#include <optional>

class AppLoadingIndicator;
class QHBoxLayout;

// Corner radii, clockwise from the top left.
struct CornerRadii {
    qreal topLeft = 5;
    qreal topRight = 5;
    qreal bottomRight = 5;
    qreal bottomLeft = 5;

    static CornerRadii all(qreal radius) { return {radius, radius, radius, radius}; }
    bool operator==(const CornerRadii&) const = default;
};

// The filled button of every screen. While its action runs (or `isLoading`)
// it shows a spinner on the disabled background and refuses taps, so an
// asynchronous action gets double-tap protection without the caller's help.
class CommonButton : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    // An action that ends when it calls `done` (at most once). Lets an action
    // finish later; a throw before that ends it too.
    using DeferredAction = std::function<void(std::function<void()> done)>;

    explicit CommonButton(const QString& text = QString(), QWidget* parent = nullptr);
    ~CommonButton() override;

    // An icon button `dimension` square (39 by default).
    static CommonButton* square(QWidget* icon, Action onPressed, QWidget* parent = nullptr,
                                qreal dimension = 39);

    // No action: the button is disabled.
    void setOnPressed(Action action);
    void setOnPressedDeferred(DeferredAction action);
    void clearOnPressed();
    bool hasAction() const;

    void setIsLoading(bool loading);
    bool isLoading() const { return isLoading_; }
    // True while the button's own action runs.
    bool isBusy() const { return busy_; }
    // True when a tap would run the action.
    bool canPress() const;

    // Label; when empty the child is shown.
    void setText(const QString& text);
    QString text() const { return text_; }
    // Shown when there is no text; the button takes ownership.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    void setBgColor(const QColor& color);
    // The fill painted now (the disabled colour while disabled or busy).
    QColor effectiveBackground() const;
    void setDisabledColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setFontSize(qreal size);
    void setBorderRadius(const CornerRadii& radii);
    // Unset: the natural size in that direction.
    void setButtonWidth(std::optional<qreal> width);
    void setButtonHeight(std::optional<qreal> height);
    void setTooltip(const QString& tooltip);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where failures of button actions go (the uncaught-error report by default).
    using ErrorSink = std::function<void(std::exception_ptr)>;
    static void setErrorSink(ErrorSink sink);
    static void reportError(std::exception_ptr error);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onClicked();
    void finish(quint64 run);
    void refresh();

    Action action_;
    DeferredAction deferred_;
    bool isLoading_ = false;
    bool busy_ = false;
    quint64 run_ = 0;
    QString text_;
    QWidget* child_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
    std::optional<QColor> bgColor_;
    std::optional<QColor> disabledColor_;
    QColor textColor_ = Qt::white;
    qreal fontSize_ = 14;
    CornerRadii radii_;
    std::optional<qreal> width_;
    std::optional<qreal> height_;
};
