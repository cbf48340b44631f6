#pragma once

#include <QWidget>

class CommonTextField;
class QLabel;
class QLineEdit;

// The phone-number field of the sign-in form. The system knows one dial
// country, Myanmar: "+95" before the number, the round Myanmar flag after it,
// digits only and at most 10 of them. The chevron only decorates.
class CommonPhoneField : public QWidget {
    Q_OBJECT
public:
    explicit CommonPhoneField(QWidget* parent = nullptr);

    CommonTextField* field() const { return field_; }
    QLineEdit* lineEdit() const;
    QString text() const;
    void setHintText(const QString& hint);

    static constexpr int kMaxDigits = 10;

signals:
    void changed(const QString& text);
    void submitted(const QString& text);

private:
    void refreshColors();

    CommonTextField* field_;
    QLabel* dialCode_ = nullptr;
};
