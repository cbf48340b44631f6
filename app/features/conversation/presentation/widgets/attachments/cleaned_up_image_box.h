#pragma once

#include <QWidget>

class QLabel;

// A purged image in the place of its preview: 250 × 200 with the illustration above the
// notice.
class CleanedUpImageBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int widthPx = 250;
    static constexpr int heightPx = 200;

    explicit CleanedUpImageBox(QWidget* parent = nullptr);

    QString noticeText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* notice_ = nullptr;
};
