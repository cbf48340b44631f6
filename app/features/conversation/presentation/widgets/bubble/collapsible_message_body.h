#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QLabel;

// The look of "See More" under a message body: 13 px, weight 600, accent colour.
struct MessageMoreLabelStyle {
    QFont font;
    QColor color;
};
MessageMoreLabelStyle messageMoreLabelStyle(const QWidget* context);
// A "See More" / "See Less" label in that look; a left click calls `onClick` (none: inert).
QLabel* makeMessageMoreLabel(QWidget* parent, std::function<void()> onClick);

// A message body that is clamped to a few lines behind a "See More" / "See Less" toggle
// when it is long; a short body shows whole. Whether it is open is the message id's
// presence in expandedMessageIdsProvider, so a recycled row keeps the reader's choice.
class CollapsibleMessageBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int collapsedLines = 8;
    // Line height of a 14 px body at line height 1.5.
    static constexpr int lineHeightPx = 21;
    // The width judged when the body has none yet.
    static constexpr int unboundedWidthPx = 273;
    static constexpr double averageCharWidthPx = 7.0;

    // Takes `body` over; `measureText` is the readable text whose length judges the body.
    CollapsibleMessageBody(ProviderContainer& container, QString messageId, QString measureText,
                           QWidget* body, QWidget* parent = nullptr);

    // The body now shows another message (a recycled row): judged and opened anew.
    void refill(QString messageId, QString measureText);

    // Longer than collapsedLines at `width` by characters per line and line breaks.
    static bool isLongText(const QString& text, int width);

    bool isLong() const { return long_; }
    bool isExpanded() const { return expanded_; }
    QLabel* toggle() const { return toggle_; }
    QWidget* body() const { return body_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply();
    void toggleExpanded();
    int bodyHeight(int width) const;
    int visibleBodyHeight(int width) const;
    void layoutChildren();
    void retranslate();

    ProviderContainer& container_;
    QString messageId_;
    QString measureText_;
    QWidget* clip_;
    QPointer<QWidget> body_;
    QLabel* toggle_;
    bool long_ = false;
    bool expanded_ = false;
};
