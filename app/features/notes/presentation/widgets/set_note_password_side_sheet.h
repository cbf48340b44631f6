#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class CommonButton;
class CommonOtpField;
class InkIconButton;
class ProviderContainer;
class QLabel;

// What the PIN sheet does to a note's lock.
enum class NotePasswordMode { set, change, remove };

// Sets, changes or removes a note's six-digit PIN. "Confirm" is enabled by the mode's rule
// and asks first when it changes or removes a PIN; a failure toasts and keeps the digits.
class SetNotePasswordSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 428;
    static constexpr int kFieldWidth = 360;

    SetNotePasswordSideSheet(ProviderContainer& container, NotePasswordMode mode, QString noteId,
                             QWidget* parent = nullptr);
    ~SetNotePasswordSideSheet() override;

    // From the right edge, 428 wide on desktop and the screen's width otherwise; completes
    // when the sheet closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  NotePasswordMode mode, QString noteId);

    NotePasswordMode mode() const { return mode_; }
    QLabel* titleLabel() const { return title_; }
    InkIconButton* closeButton() const { return close_; }
    // Null in the set mode.
    CommonOtpField* currentPinField() const { return current_; }
    // Null in the remove mode.
    CommonOtpField* newPinField() const { return new_; }
    CommonButton* confirmButton() const { return confirm_; }
    // The dashed warning of the set mode, else null.
    QWidget* forgotWarning() const { return warning_; }
    bool canSubmit() const;

    QCoro::Task<void> confirm();

protected:
    void changeEvent(QEvent* event) override;

private:
    CommonOtpField* pinRow(const QString& name);
    void refresh();
    void retranslate();
    void handleResult(bool ok);

    ProviderContainer& container_;
    NotePasswordMode mode_;
    QString noteId_;
    QLabel* title_ = nullptr;
    InkIconButton* close_ = nullptr;
    QLabel* currentLabel_ = nullptr;
    QLabel* newLabel_ = nullptr;
    QLabel* removeNote_ = nullptr;
    CommonOtpField* current_ = nullptr;
    CommonOtpField* new_ = nullptr;
    QWidget* warning_ = nullptr;
    QLabel* warningText_ = nullptr;
    CommonButton* confirm_ = nullptr;
    QString currentPin_;
    QString newPin_;
};
