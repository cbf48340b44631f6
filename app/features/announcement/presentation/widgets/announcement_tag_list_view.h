#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

// The rows of the tags pages as one model: name, creation time, and the row's actions for
// screen readers (the painted buttons of the tags page).
class AnnouncementTagListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int createdRole = Qt::UserRole + 1;
    static constexpr int idRole = Qt::UserRole + 2;

    explicit AnnouncementTagListModel(QObject* parent = nullptr);

    void setTags(QList<AnnouncementTag> tags);
    const QList<AnnouncementTag>& tags() const { return tags_; }
    void setActionNames(QStringList names) { actionNames_ = std::move(names); }
    void setOnAction(std::function<void(int row, const QString& name)> onAction) {
        onAction_ = std::move(onAction);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QList<AnnouncementTag> tags_;
    QStringList actionNames_;
    std::function<void(int, const QString&)> onAction_;
};

// A painted list of tags. `rows`: one rounded card of rows split by thin lines, each with the
// round "Edit" and "Delete" buttons (the tags page). `results`: a bordered card per tag, 8 px
// apart, tapped as a whole (the search page). Pulled down at its top it asks to refresh.
class AnnouncementTagListView : public QListView {
    Q_OBJECT
public:
    enum class Look { rows, results };
    static constexpr int kRowHeight = 69;
    static constexpr int kIconSize = 45;
    static constexpr int kButtonSize = 24;
    static constexpr int kResultGap = 8;

    explicit AnnouncementTagListView(Look look, QWidget* parent = nullptr);

    Look look() const { return look_; }
    void setTags(QList<AnnouncementTag> tags);
    const QList<AnnouncementTag>& tags() const { return model_->tags(); }
    AnnouncementTagListModel* tagModel() const { return model_; }

    void setOnEdit(std::function<void(const AnnouncementTag&)> onEdit) {
        onEdit_ = std::move(onEdit);
    }
    void setOnDelete(std::function<void(const AnnouncementTag&)> onDelete) {
        onDelete_ = std::move(onDelete);
    }
    void setOnTap(std::function<void(const AnnouncementTag&)> onTap) { onTap_ = std::move(onTap); }
    // Unset: pulling does nothing.
    void setOnPull(std::function<void()> onPull) { onPull_ = std::move(onPull); }

    // In viewport coordinates; empty for the results look.
    QRect editButtonRect(int row) const;
    QRect deleteButtonRect(int row) const;

    static constexpr int kPullDistance = 70;
    static constexpr int kWheelPull = 360;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void runAction(int row, const QString& name);

    Look look_;
    AnnouncementTagListModel* model_;
    std::function<void(const AnnouncementTag&)> onEdit_;
    std::function<void(const AnnouncementTag&)> onDelete_;
    std::function<void(const AnnouncementTag&)> onTap_;
    std::function<void()> onPull_;
    std::optional<int> pressedAt_;
    int wheelPull_ = 0;
};

// A scroll box that asks to refresh when pulled down at its top, for what shows in place of
// the list (the "No tags yet" view) so that it can be pulled too.
class AnnouncementPullBox : public QWidget {
    Q_OBJECT
public:
    AnnouncementPullBox(QWidget* content, std::function<void()> onPull, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onPull_;
    std::optional<int> pressedAt_;
    int wheelPull_ = 0;
};
