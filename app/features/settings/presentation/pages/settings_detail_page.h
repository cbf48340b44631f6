#pragma once

#include <QWidget>

#include <memory>

class ProviderContainer;
class SettingsPageMixin;

// One category's body pushed as a page of its own, under its title, for categories that have
// no page of their own.
class SettingsDetailPage : public QWidget {
    Q_OBJECT
public:
    SettingsDetailPage(ProviderContainer& container, QString categoryId, QString title,
                       QWidget* parent = nullptr);
    ~SettingsDetailPage() override;

    QString categoryId() const { return categoryId_; }
    QString title() const { return title_; }
    QWidget* body() const { return body_; }
    SettingsPageMixin& mixin() const { return *mixin_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showBody();

    QString categoryId_;
    QString title_;
    std::unique_ptr<SettingsPageMixin> mixin_;
    QWidget* card_ = nullptr;
    QWidget* body_ = nullptr;
    QString shownId_;
};
