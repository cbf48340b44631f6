#pragma once

#include <QWidget>

#include <functional>

class CommonInkWell;
class QLabel;

// The title row of the member import dialogs: the title and a cross in the error colour
// that asks the dialog to close.
class ContactImportDialogTitle : public QWidget {
    Q_OBJECT
public:
    ContactImportDialogTitle(const QString& title, std::function<void()> onClose,
                             QWidget* parent = nullptr);

    void setTitle(const QString& title);
    CommonInkWell* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();

    QLabel* title_ = nullptr;
    CommonInkWell* close_ = nullptr;
};
