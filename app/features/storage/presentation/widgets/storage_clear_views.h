#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class TimeSource;

// The module page's body while a clear runs.
class StorageClearProgressView : public QWidget {
    Q_OBJECT
public:
    explicit StorageClearProgressView(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* label_;
};

// The module page's body after a clear: the freed size for 3 s, then `onDone`
// (never once the view is gone).
class StorageClearSuccessView : public QWidget {
    Q_OBJECT
public:
    StorageClearSuccessView(qint64 freedBytes, std::function<void()> onDone,
                            TimeSource* timeSource = nullptr, QWidget* parent = nullptr);
    ~StorageClearSuccessView() override;

    QString messageText() const;

    static constexpr int kShownMs = 3000;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    qint64 freedBytes_;
    std::function<void()> onDone_;
    TimeSource& time_;
    std::uint64_t timer_ = 0;
    QLabel* title_;
    QLabel* message_;
};
