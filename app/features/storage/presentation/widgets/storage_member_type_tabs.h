/*
 * Declares the tab row and its single tab, both of which take their selection and counts at
 * construction and offer no setter for them.
 */
#pragma once

#include "features/storage/domain/entities/storage_enums.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// One tab of the member types: label, optional count badge, underline.
class StorageMemberTypeTab : public QWidget {
    Q_OBJECT
public:
    StorageMemberTypeTab(const QString& label, std::optional<qint64> count, bool selected,
                         std::function<void()> onTap, QWidget* parent = nullptr);

    // The badge pointer doubles as the flag for a given count, so a count of 0 also returns true.
    bool hasBadge() const { return badge_ != nullptr; }
    QString badgeText() const;
    bool isSelected() const { return selected_; }
    // Runs the same callback as a left click.
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selected_;
    std::function<void()> onTap_;
    QLabel* label_;
    QLabel* badge_ = nullptr;
    QColor color_;
};

// "Internal" and "External", each with its count where the server gave one.
class StorageMemberTypeTabs : public QWidget {
    Q_OBJECT
public:
    StorageMemberTypeTabs(StorageMemberType selected,
                          std::function<void(StorageMemberType)> onChanged,
                          QMap<StorageMemberType, std::optional<qint64>> counts,
                          QWidget* parent = nullptr);

    // Returns null for a type that has no tab.
    StorageMemberTypeTab* tab(StorageMemberType type) const;

private:
    // Lookup only: the tabs are children of this widget, and Qt deletes them with it.
    QMap<StorageMemberType, StorageMemberTypeTab*> tabs_;
};
