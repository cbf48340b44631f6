#pragma once

#include "common_widget/dialogs/dialog_frame.h"

#include <QString>

#include <QCoroFwd>

#include <functional>
#include <optional>

class CommonButton;
class CommonInkWell;
class CommonOutlinedButton;
class CommonSvg;
class CommonInfoDialog;
class QLabel;

struct CommonInfoDialogOptions {
    QString title;
    // Selectable body text.
    QString message;
    // Chooses the default illustration (sent / refused).
    bool isSuccess = true;
    // Replaces the default illustration (taken over).
    QWidget* icon = nullptr;
    // Run by "Ok"; the button shows its loading look until it ends. Without
    // either, "Ok" is disabled. The action decides whether the dialog closes
    // (CommonInfoDialog::closeWith). `onOkTask` wins when both are set.
    std::function<void(CommonInfoDialog*)> onOk;
    std::function<QCoro::Task<void>(CommonInfoDialog*)> onOkTask;
    // When set, a "Cancel" button is shown and runs it.
    std::function<void(CommonInfoDialog*)> onCancel;
    // Unset: "Ok".
    std::optional<QString> okText;
};

// The information or decision dialog: title and close cross, message,
// illustration, then "Cancel" (optional) and "Ok" at the end of the row.
class CommonInfoDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kDesktopIconHeight = 260;
    static constexpr int kMobileIconHeight = 60;

    explicit CommonInfoDialog(CommonInfoDialogOptions options, QWidget* parent = nullptr);

    // True while "Ok"'s action runs.
    bool isLoading() const;

    CommonInkWell* closeCross() const { return cross_; }
    CommonButton* okButton() const { return ok_; }
    // Null without onCancel.
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    QWidget* illustration() const { return icon_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void applyTheme();
    void fitIllustration();

    CommonInfoDialogOptions options_;
    CommonInkWell* cross_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* icon_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* ok_ = nullptr;
};

// Shows `dialog` as a modal dialog on `context`'s navigator (taking it over)
// and completes with what it was closed with: the value given to closeWith,
// or a null QVariant when dismissed (close cross, a tap outside, Escape).
QCoro::Task<QVariant> showCommonInfoDialog(QWidget* context, CommonInfoDialog* dialog);
