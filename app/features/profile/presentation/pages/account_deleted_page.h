#pragma once

#include <QWidget>

class AppLocalizationsScope;
class CommonButton;
class CommonInkWell;
class ProviderContainer;
class QLabel;

// Says the account will be deleted within 30 days, in English or Myanmar by its own toggle
// (the application's language is left alone), and offers "Login Now", which signs out.
class AccountDeletedPage : public QWidget {
    Q_OBJECT
public:
    // `retainedUntil`: the date shown in the retention text.
    AccountDeletedPage(ProviderContainer& container, QString retainedUntil,
                       QWidget* parent = nullptr);

    // "en" or "my": the page's own language.
    QString pageLanguage() const;
    CommonInkWell* languageToggle() const { return toggle_; }
    CommonButton* loginButton() const { return login_; }
    QLabel* bannerLabel() const { return banner_; }
    QLabel* retentionLabel() const { return retention_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void toggleLanguage();

    ProviderContainer& container_;
    QString retainedUntil_;
    AppLocalizationsScope* scope_;
    QWidget* block_ = nullptr;
    QLabel* banner_ = nullptr;
    QLabel* retention_ = nullptr;
    CommonButton* login_ = nullptr;
    CommonInkWell* toggle_ = nullptr;
    QWidget* togglePill_ = nullptr;
};
