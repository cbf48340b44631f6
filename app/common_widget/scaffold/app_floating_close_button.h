#pragma once

#include <QWidget>

#include <functional>

class CommonInkWell;

// The round close button laid over sheets and viewers: a translucent disc of
// the surface colour behind a cross.
class AppFloatingCloseButton : public QWidget {
    Q_OBJECT
public:
    explicit AppFloatingCloseButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    CommonInkWell* inkWell() const { return well_; }
    QColor discColor() const;

    static constexpr int kPadding = 8;
    static constexpr int kIconSize = 24;
    static constexpr qreal kDiscOpacity = 0.55;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    CommonInkWell* well_;
};
