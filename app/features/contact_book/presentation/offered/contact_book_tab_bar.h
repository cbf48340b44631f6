#pragma once

#include "features/contact_book/domain/entities/contact_book_tab.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// The contact book's two tabs, "Clients" and "Company Member", underlined when selected.
// Given a fixed tab, that tab shows as selected and no tab can be chosen; disabled tabs are
// dimmed. Screen readers see a list of two page tabs, each pressable as a tap.
class ContactBookTabBar : public QWidget {
    Q_OBJECT
public:
    explicit ContactBookTabBar(QWidget* parent = nullptr);

    void setSelected(ContactBookTab tab);
    void setFixedTab(std::optional<ContactBookTab> tab);
    void setDisabledTabs(QList<ContactBookTab> tabs);
    void setOnChanged(std::function<void(ContactBookTab)> onChanged);

    ContactBookTab selected() const { return fixed_.value_or(selected_); }
    bool isDisabled(ContactBookTab tab) const { return disabled_.contains(tab); }
    QString labelOf(ContactBookTab tab) const;
    QRect tabRect(ContactBookTab tab) const;
    // What a tap on the tab does: nothing while a tab is fixed or that one is disabled.
    void choose(ContactBookTab tab);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ContactBookTab selected_ = ContactBookTab::clients;
    std::optional<ContactBookTab> fixed_;
    QList<ContactBookTab> disabled_;
    std::function<void(ContactBookTab)> onChanged_;
};
