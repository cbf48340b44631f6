#pragma once

#include <QWidget>

class RepeatingAnimation;

// A text with a highlight sweeping across it once per period, for loading
// placeholders. Animates only while shown.
class AppLoadingText : public QWidget {
    Q_OBJECT
public:
    explicit AppLoadingText(const QString& text, qreal fontSize = 14, int fontWeight = 400,
                            int durationMs = 1400, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    // The controller value; setting it freezes the sweep at that frame.
    qreal animationValue() const;
    void setAnimationValue(qreal t);
    bool isAnimating() const;

    QColor baseColor() const;
    QColor highlightColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont textFont() const;

    QString text_;
    qreal fontSize_;
    int fontWeight_;
    RepeatingAnimation* controller_;
};
