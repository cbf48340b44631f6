#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class CommonButton;
class CommonCheckBox;
class CommonTextField;
class ProviderContainer;
class QLabel;

// What deleting the account means; the "Account Delete" button appears only while the box
// is ticked and the typed name (as typed) equals the account name without its outer blanks.
// The press asks the server through DeleteAccountRequester and leads to the account-deleted
// page only when that succeeds; otherwise the sheet stays with the error.
class DeleteAccountSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "DeleteAccountSideSheet";
    static constexpr QRgb kDeleteRed = 0xFFB00020;

    DeleteAccountSideSheet(ProviderContainer& container, QString accountName,
                           QWidget* parent = nullptr);

    // Whether `typed` lets the button appear for `accountName`.
    static bool nameMatches(const QString& accountName, const QString& typed);

    CommonCheckBox* agreement() const { return agreement_; }
    // Shown only while the box is ticked.
    CommonTextField* nameField() const { return nameField_; }
    // Shown only while both conditions hold.
    CommonButton* deleteButton() const { return delete_; }
    QWidget* backButton() const { return back_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();
    static QCoro::Task<void> requestDeletion(QPointer<DeleteAccountSideSheet> sheet);

    ProviderContainer& container_;
    QString accountName_;
    bool agreed_ = false;
    QWidget* back_ = nullptr;
    QLabel* heading_ = nullptr;
    QList<QLabel*> bullets_;
    CommonCheckBox* agreement_ = nullptr;
    QLabel* agreementLabel_ = nullptr;
    CommonTextField* nameField_ = nullptr;
    CommonButton* delete_ = nullptr;
};

// Opens the sheet from the right (30 % of the screen on desktop sizes, else the full width)
// above whatever is open.
void showDeleteAccountSideSheet(QWidget* context, ProviderContainer& container,
                                const QString& accountName);
