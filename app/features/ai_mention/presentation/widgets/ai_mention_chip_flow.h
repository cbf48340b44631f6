#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

// Small word chips in their order, wrapping onto more lines. With a tap action each chip is
// a button (the word is its tooltip); without one they only show.
class AiMentionChipFlow : public QWidget {
public:
    explicit AiMentionChipFlow(QWidget* parent = nullptr);

    void setWords(const QStringList& words, std::function<void(int index)> onTap = {});
    const QStringList& words() const { return words_; }
    QList<QWidget*> chips() const { return chips_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;

    QStringList words_;
    QList<QWidget*> chips_;
};
