#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// "Transfer date" over a box with the date as dd/MM/yyyy (or the hint) and a calendar icon.
// A click opens the date picker on the date shown, without days after today.
class TransferDateField : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxHeight = 42;

    explicit TransferDateField(QWidget* parent = nullptr);

    void setDate(const std::optional<QDate>& date);
    std::optional<QDate> date() const { return date_; }
    void setOnChanged(std::function<void(const QDate&)> callback) {
        onChanged_ = std::move(callback);
    }
    void setFieldWidth(int width);

    QAbstractButton* box() const { return box_; }
    // What the box shows now: the date or the hint.
    QString shownText() const;
    QCoro::Task<void> openPicker();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::optional<QDate> date_;
    std::function<void(const QDate&)> onChanged_;
    QLabel* label_;
    QAbstractButton* box_;
};
