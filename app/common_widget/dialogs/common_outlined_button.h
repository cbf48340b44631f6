#pragma once

#include "common_widget/common_button.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

class AppLoadingIndicator;

// The application's outlined button: label and outline in the brand accent of
// `borderColor`, no inner padding. Without an action it is disabled; while
// loading it shows a spinner and ignores presses.
class CommonOutlinedButton : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit CommonOutlinedButton(const QString& text = QString(), QWidget* parent = nullptr);

    // No action: the button is disabled.
    void setOnPressed(Action action);
    void clearOnPressed();
    bool hasAction() const { return static_cast<bool>(action_); }

    void setIsLoading(bool loading);
    bool isLoading() const { return isLoading_; }

    // Unset: the brand blue (lightened in the dark theme; other colours stay).
    void setBorderColor(std::optional<QColor> color);
    // Unset: the label colour.
    void setLoadingColor(std::optional<QColor> color);
    void setBackgroundColor(std::optional<QColor> color);
    void setBorderWidth(qreal width);
    void setBorderRadius(const CornerRadii& radii);
    // Unset: the label's natural width.
    void setButtonWidth(std::optional<qreal> width);
    void setButtonHeight(qreal height);
    // Shown instead of the text when set; the button takes ownership.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    // Colour of label and outline while enabled.
    QColor labelColor() const;
    // The outline painted now (the disabled colour without an action).
    QColor outlineColor() const;
    AppLoadingIndicator* spinner() const { return spinner_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QFont labelFont() const;

    Action action_;
    bool isLoading_ = false;
    std::optional<QColor> borderColor_;
    std::optional<QColor> loadingColor_;
    std::optional<QColor> backgroundColor_;
    qreal borderWidth_ = 1;
    CornerRadii radii_;
    std::optional<qreal> width_;
    qreal height_ = 40;
    QWidget* child_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
};
