#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class CommonButton;
class CommonOutlinedButton;
class CommonTextField;
class ProviderContainer;
class QLabel;
class QPushButton;

// Creates a company from its name. As the root screen's page (a user without a company) it
// offers only creation and logout and stays until the session has a company; pushed over
// the signed-in screens it pops itself after a creation.
class CompanyPage : public QWidget {
    Q_OBJECT
public:
    CompanyPage(ProviderContainer& container, bool isRootPage, QWidget* parent = nullptr);
    ~CompanyPage() override;

    bool isRootPage() const { return isRootPage_; }
    bool isFormShown() const { return formShown_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refresh();
    void showForm(bool shown);
    QCoro::Task<void> createCompany();
    void logout();
    static QCoro::Task<void> runCreate(QPointer<CompanyPage> page, QString name);

    ProviderContainer& container_;
    bool isRootPage_;
    bool formShown_ = false;
    QWidget* back_ = nullptr;
    QLabel* logo_;
    QLabel* appName_;
    CommonButton* create_;
    CommonOutlinedButton* logout_;
    QLabel* nameLabel_;
    CommonTextField* name_;
    CommonButton* confirm_;
    QPushButton* hideForm_;
    QWidget* collapsed_;
    QWidget* form_;
};
