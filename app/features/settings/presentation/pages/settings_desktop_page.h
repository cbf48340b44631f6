#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ProviderContainer;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class SettingsCompanyHeader;
class SettingsPageMixin;

// The hub at desktop size: "Company Settings" over the category list (a fifth of the screen
// wide, the company header on top) and the chosen category's page beside it.
class SettingsDesktopPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDesktopPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SettingsDesktopPage() override;

    SettingsPageMixin& mixin() const { return *mixin_; }
    // The id whose body is shown, and that body.
    QString shownCategory() const { return shownId_; }
    QWidget* detail() const { return detail_.data(); }
    // The rows of the list in order (headers excluded), by category id.
    QList<QAbstractButton*> rows() const;
    QAbstractButton* row(const QString& id) const;
    QWidget* navigationPanel() const { return panel_; }
    SettingsCompanyHeader* companyHeader() const { return companyHeader_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void rebuildList();
    void showDetail();
    void onRowTapped(const QString& id, const QString& label);

    ProviderContainer& container_;
    std::unique_ptr<SettingsPageMixin> mixin_;
    QLabel* title_;
    QWidget* backButton_;
    QWidget* panel_;
    SettingsCompanyHeader* companyHeader_;
    QWidget* rows_;
    QVBoxLayout* list_;
    QList<QWidget*> entries_;
    QVBoxLayout* detailColumn_;
    QPointer<QWidget> detail_;
    QString shownId_;
    bool rebuildQueued_ = false;
};
