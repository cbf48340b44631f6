#pragma once

#include <QWidget>

#include <memory>

class AiBehaviorManagerView;
class CommonScaffold;
class InkIconButton;
class PermissionWidgetRef;
class ProviderContainer;

// The behaviour manager as a pushed page: a bar with the search toggle, the manager below
// it, and the create button floating for holders of create_gem.
class AiBehaviorManagerMobilePage : public QWidget {
    Q_OBJECT
public:
    explicit AiBehaviorManagerMobilePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AiBehaviorManagerMobilePage() override;

    AiBehaviorManagerView* view() const { return view_; }
    InkIconButton* searchToggle() const { return searchToggle_; }
    // Null without create_gem.
    QWidget* createFab() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshFab();
    void retranslate();

    ProviderContainer& container_;
    CommonScaffold* scaffold_;
    AiBehaviorManagerView* view_;
    InkIconButton* searchToggle_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
};
