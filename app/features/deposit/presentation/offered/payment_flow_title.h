#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

class QVBoxLayout;

// The gaps of a waiting or result page's centred column and the size of its explanatory text:
// the deposit's by default; the token wallet's are wider with a smaller text.
struct PaymentFlowSpacing {
    int artToTitle = 14;
    int titleToText = 14;
    // Result pages only: from the last text to the buttons, and between the side-by-side
    // buttons of a desktop window.
    int textToActions = 26;
    int buttonsApart = 12;
    int textPx = 15;
};

// A centred, wrapping title of the waiting and result pages, painted with the flow's
// left-to-right gradient (0xFF6366F1 to 0xFFA855F7) or in one colour.
class PaymentFlowTitle : public QWidget {
    Q_OBJECT
public:
    PaymentFlowTitle(const QString& text, qreal fontSize, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // Invalid: the gradient.
    void setSolidColor(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The widest it grows to (unbounded unless set).
    void setCap(int cap);
    // Takes its width from the room the page has (at most its cap) and the height its lines
    // need there: a centring layout would size a wrapping item for its own full width.
    void fitTo(int room);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QString text_;
    qreal fontSize_;
    QColor solid_;
    int cap_ = QWIDGETSIZE_MAX;
};

// A centred text of the waiting and result pages, at most `cap` wide and wrapping within
// that: its hint is its one-line width up to the cap, so a centring layout gives it room.
class PaymentFlowText : public QLabel {
    Q_OBJECT
public:
    PaymentFlowText(const QString& text, int cap, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void fitTo(int room);

private:
    int cap_;
};

// Fits every flow title and text under `body` to the page's width less its margins.
void fitPaymentFlowTexts(QWidget* body, int pageWidth);

// A flow page's frame: the low surface behind it and a column with `topBar` at the top, which
// the page fills below.
QVBoxLayout* framePaymentFlowPage(QWidget* page, QWidget* topBar);
