#pragma once

#include "features/storage/domain/entities/member_storage_usage.h"

#include <QList>
#include <QWidget>

#include <functional>

class CommonDataTable;
class ProviderContainer;

// The dashboard's top users: a table on desktop sizes, cards elsewhere, each
// member with a usage bar and the View, Manage and Delete actions.
class TopStorageUsersTable : public QWidget {
    Q_OBJECT
public:
    using MemberAction = std::function<void(const MemberStorageUsage&)>;

    TopStorageUsersTable(ProviderContainer& container, QList<MemberStorageUsage> members,
                         bool isSearching, MemberAction onView, MemberAction onManage,
                         MemberAction onDelete, QWidget* parent = nullptr);

    // Null on narrow windows and when the list is empty.
    CommonDataTable* table() const { return table_; }
    QList<QWidget*> cards() const { return cards_; }
    // The texts of a row's cells, as the table shows them.
    QStringList rowTexts(int row) const;

    static QString departmentText(const MemberStorageUsage& member);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* buildTable();
    QWidget* buildCards();
    QWidget* buildCard(const MemberStorageUsage& member);
    QWidget* rowActions(const MemberStorageUsage& member, QWidget* parent);

    ProviderContainer& container_;
    QList<MemberStorageUsage> members_;
    bool isSearching_;
    MemberAction onView_;
    MemberAction onManage_;
    MemberAction onDelete_;
    bool desktop_ = false;
    QWidget* content_ = nullptr;
    CommonDataTable* table_ = nullptr;
    QList<QWidget*> cards_;
};
