#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// The frame of a full page: an optional top bar, the body filling the height below it,
// and an optional floating button in the bottom-right corner. With the button, the body
// stops above the button's band (the button and its margins), so it covers nothing.
class CommonScaffold : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `body`.
    explicit CommonScaffold(QWidget* body, QWidget* parent = nullptr);

    // Each setter takes ownership and replaces (deletes) the previous widget.
    void setAppBar(QWidget* appBar);
    void setFloatingActionButton(QWidget* button);
    // Unset: the theme's surface.
    void setBackgroundColor(std::optional<QColor> color);

    QWidget* appBar() const { return appBar_; }
    QWidget* body() const { return body_; }
    QWidget* floatingActionButton() const { return fab_; }
    QColor effectiveBackground() const;

    static constexpr int kFabMargin = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeFab();

    QVBoxLayout* layout_;
    QWidget* appBar_ = nullptr;
    QWidget* body_;
    QWidget* fab_ = nullptr;
    std::optional<QColor> background_;
};
