#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonOtpField;
class QLabel;
class TimeSource;

// The code step of the sign-in form: six digit cells, the resend countdown and the error
// line. Focusing the cells fills them from the clipboard when it holds exactly six digits.
class OtpSection : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString&)> onChanged;
        std::function<void(const QString&)> onCompleted;
    };

    // The cells are seeded with `otp` once; later changes of the form's code leave them be.
    OtpSection(const QString& otp, Callbacks callbacks, TimeSource* timeSource = nullptr,
               QWidget* parent = nullptr);
    ~OtpSection() override;

    void setCanResend(bool canResend);
    void setTimerText(const QString& timerText);
    void setErrorMessage(const std::optional<QString>& message);

    CommonOtpField* otpField() const { return field_; }
    QWidget* timerRow() const { return timerRow_; }
    QLabel* timerLabel() const { return timerLabel_; }
    QLabel* errorLabel() const { return error_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void describeCell();
    void tryAutoFillFromClipboard();

    Callbacks callbacks_;
    CommonOtpField* field_;
    QWidget* timerRow_;
    QLabel* timerLabel_;
    QLabel* error_;
    QString timerText_;
    std::optional<QString> errorMessage_;
};
