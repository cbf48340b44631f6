#pragma once

#include "framework/async/time_source.h"

#include <QColor>
#include <QWidget>

class QLineEdit;
class QVariantAnimation;

// A row of digit cells over one hidden input: the code of the sign-in screen
// and the note PIN lock. Only digits are taken (a pasted "12 34-56" gives
// "123456"), at most `length` of them; the focused cell is the first empty
// one and Backspace clears the last digit.
class CommonOtpField : public QWidget {
    Q_OBJECT
public:
    // `timeSource` (not owned; the real clock when null) drives the caret
    // blink and the brief reveal of a typed digit.
    explicit CommonOtpField(QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~CommonOtpField() override;

    // The hidden input holding the code (for focus and autofill).
    QLineEdit* input() const { return input_; }
    QString text() const;
    void setText(const QString& code);
    void clear();

    void setLength(int length);
    int length() const { return length_; }
    void setFocusedBorderColor(const QColor& color);
    void setCursorColor(const QColor& color);
    void setBorderColor(const QColor& color);
    // Shown in empty cells other than the focused one.
    void setHintCharacter(const QString& hint);
    void setObscureText(bool obscure);
    // While obscuring, a newly typed digit shows for 500 ms.
    void setRevealLastDigit(bool reveal);

    // Cell side for the width available: 50 when unbounded, else
    // (width − gaps) / cells clamped to 36…50.
    static qreal resolveCellSize(qreal availableWidth, int length = 6);
    qreal cellSize() const;
    // Cell `index` in this widget's coordinates.
    QRectF cellRect(int index) const;
    // What cell `index` shows now: its digit, "•" for an obscured digit, the
    // hint character, "|" for the caret, or empty.
    QString cellContent(int index) const;
    int focusedCell() const;
    // Sets the fade-in of the newest digit (0…1), for tests and pictures.
    void setDigitFadeProgress(qreal progress);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(const QString& code);
    void completed(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged();
    void startBlink();
    void stopBlink();
    QColor brandColor() const;

    TimeSource* timeSource_;
    QLineEdit* input_;
    QVariantAnimation* fade_;
    int length_ = 6;
    QColor focusedBorderColor_;
    QColor cursorColor_;
    QColor borderColor_;
    QString hintCharacter_;
    bool obscure_ = false;
    bool revealLast_ = false;
    int revealIndex_ = -1;
    TimeSource::TimerId revealTimer_ = 0;
    TimeSource::TimerId blinkTimer_ = 0;
    bool caretOn_ = true;
    qreal fadeProgress_ = 1;
    int fadeIndex_ = -1;
    QString lastCode_;
};
