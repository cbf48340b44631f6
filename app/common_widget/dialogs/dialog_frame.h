#pragma once

#include <QVariant>
#include <QWidget>

// The card of the common dialogs: the theme's surface, corners of 5, a fixed
// width and the height its layout needs at that width. close() takes it off
// its navigator with a result.
class DialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 5;
    static constexpr int kPadding = 20;

    explicit DialogFrame(int width, QWidget* parent = nullptr);

    // Pops the dialog's route with `result` (a null result counts as dismissed).
    void closeWith(const QVariant& result = {});

    QSize sizeHint() const override;

signals:
    // Asked for when the dialog is not on a navigator (e.g. embedded in a page).
    void closeRequested(const QVariant& result);

protected:
    void paintEvent(QPaintEvent* event) override;
};
