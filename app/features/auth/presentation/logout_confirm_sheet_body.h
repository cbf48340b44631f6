#pragma once

#include <QWidget>

class CommonButton;
class CommonInkWell;
class CommonOutlinedButton;
class QLabel;

// The logout confirmation on narrow windows: pops its sheet with true ("Logout"), false
// ("Save recording first") or nothing (the close cross).
class LogoutConfirmSheetBody : public QWidget {
    Q_OBJECT
public:
    LogoutConfirmSheetBody(QString message, bool hasDraft, QWidget* parent = nullptr);

    CommonButton* logoutButton() const { return logout_; }
    CommonOutlinedButton* saveRecordingButton() const { return saveRecording_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void close(const QVariant& result);

    QLabel* title_;
    QLabel* message_;
    CommonInkWell* cross_;
    CommonOutlinedButton* saveRecording_ = nullptr;
    CommonButton* logout_;
};
