#pragma once

#include "features/settings/presentation/pages/settings_mixin.h"

#include <QWidget>

#include <memory>

class CommonScaffold;
class ProviderContainer;
class QScrollArea;
class QVBoxLayout;
class SettingsGridCard;

// The hub below desktop size: "Company Setting" over the company card and one grid of cards
// per section, two to a line; a tap pushes the category's page.
class SettingsMobilePage : public QWidget {
    Q_OBJECT
public:
    struct Section {
        QString header;
        QList<SettingsCategoryItem> items;
    };

    explicit SettingsMobilePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SettingsMobilePage() override;

    // Sections of the kept categories, each with its rows; a section without rows goes.
    static QList<Section> groupedSections(const QList<SettingsCategoryItem>& categories);

    SettingsPageMixin& mixin() const { return *mixin_; }
    // The list's items: the company card, then one per section.
    int itemCount() const { return int(items_.size()); }
    QList<SettingsGridCard*> cards() const;
    SettingsGridCard* card(const QString& id) const;
    // The width each card gets from the body's width.
    static int cardWidthFor(int bodyWidth) { return (bodyWidth - 32 - 8) / 2; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void onCategoryTap(const QString& id, const QString& label);
    int bodyWidth() const;

    ProviderContainer& container_;
    std::unique_ptr<SettingsPageMixin> mixin_;
    CommonScaffold* scaffold_;
    QScrollArea* scroll_;
    QWidget* listHost_;
    QVBoxLayout* list_;
    QList<QWidget*> items_;
    int builtForWidth_ = -1;
    bool rebuildQueued_ = false;
};
