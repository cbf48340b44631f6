#pragma once

#include "common_widget/dialogs/dialog_frame.h"

#include <QColor>
#include <QString>

#include <QCoroFwd>

#include <optional>

class CommonButton;
class CommonInkWell;
class CommonOutlinedButton;
class QLabel;

struct CommonConfirmDialogOptions {
    QString title;
    QString message;
    QString confirmText;
    // Unset: "No" in the interface language.
    std::optional<QString> cancelText;
    // False: the cancel button's half of the row stays empty.
    bool showCancel = true;
    // The picture in the middle (taken over); null: the confirmation illustration at 200 × 200.
    QWidget* icon = nullptr;
    int width = 400;
    // Unset: the primary text colour.
    std::optional<QColor> titleColor;
    // Destructive actions pass 0xFFEF4444 or the theme's error colour.
    QColor confirmBgColor = QColor::fromRgba(0xFF1D2AA6);
    // Outline and label of the cancel button; unset: the primary text colour.
    std::optional<QColor> cancelColor;
};

// The body of the confirmation dialog. It closes with true (confirm), false
// (cancel) or no result (its close cross).
class CommonConfirmDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kIconSize = 200;
    static constexpr int kButtonHeight = 45;

    explicit CommonConfirmDialog(const CommonConfirmDialogOptions& options,
                                 QWidget* parent = nullptr);

    CommonInkWell* closeCross() const { return cross_; }
    // Null when the cancel button is not shown.
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* confirmButton() const { return confirm_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void applyTheme();

    CommonConfirmDialogOptions options_;
    CommonInkWell* cross_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* confirm_ = nullptr;
};

// Opens the confirmation dialog on `context`'s navigator: true when the user
// confirms, false on cancel, nothing when it is dismissed (close cross, a tap
// outside, Escape) or there is no navigator to show it on.
QCoro::Task<std::optional<bool>> showCommonConfirmDialogOrNull(QWidget* context,
                                                               CommonConfirmDialogOptions options);
// The same, with a dismissal counted as false.
QCoro::Task<bool> showCommonConfirmDialog(QWidget* context, CommonConfirmDialogOptions options);
