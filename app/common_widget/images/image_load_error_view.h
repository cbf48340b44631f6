#pragma once

#include <QWidget>

// The illustrated placeholder of a picture that could not be shown: the
// illustration with "Sorry! Image can’t show this time." and "Try again!",
// or the illustration alone when compact or short of room.
class ImageLoadErrorView : public QWidget {
    Q_OBJECT
public:
    explicit ImageLoadErrorView(bool compact = false, QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }
    // Whether the message is drawn at the current size.
    bool showsMessage() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool compact_;
    QString message_;
};
