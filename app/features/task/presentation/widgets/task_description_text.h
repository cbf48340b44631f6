#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QTextDocument;

// A task's description in at most two lines, its member and keyword mentions drawn as inline
// chips, cut with an ellipsis when it runs longer. Laid out once per width.
class TaskDescriptionText : public QWidget {
    Q_OBJECT
public:
    explicit TaskDescriptionText(const QString& text, QWidget* parent = nullptr);
    ~TaskDescriptionText() override;

    void setText(const QString& text);
    QString text() const { return text_; }

    // What is drawn at `width`, the chips as their labels between "[" and "]" (tests and
    // screen readers read it), and its line count.
    QString shownTextAt(int width) const;
    int lineCountAt(int width) const;
    bool isCutAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kMaxLines = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Laid;
    const Laid& laidAt(int width) const;
    void forget();

    QString text_;
    mutable std::unique_ptr<Laid> laid_;
};
