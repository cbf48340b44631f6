#pragma once

#include "features/ai_mention/domain/entities/ai_mention.h"

#include <QAbstractListModel>
#include <QListView>
#include <QRect>

#include <functional>

class QFontMetrics;

// The keyword rows of the administration page, and a loading row at the end while the
// next page comes.
class AiMentionListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<AiMention>& items, bool loadingMore);
    const QList<AiMention>& items() const { return items_; }
    bool isLoadingRow(int row) const { return loadingMore_ && row == items_.size(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<AiMention> items_;
    bool loadingMore_ = false;
};

// Where the parts of one row lie: the box, then from the left the position, the name, the
// word count, the edit icon (only for holders of edit_ai_mention) and the arrow.
struct AiMentionRowGeometry {
    static constexpr int kRowHeight = 52;
    static constexpr int kGap = 5;
    static constexpr int kPadding = 16;
    static constexpr int kIcon = 20;
    static constexpr int kSpacing = 12;

    QRect box;
    QRect position;
    QRect name;
    QRect count;
    QRect edit;
    QRect arrow;

    static AiMentionRowGeometry of(const QRect& item, bool canEdit, const QFontMetrics& metrics,
                                   const QString& positionText, const QString& countText);
};

// The painted list: a click on the edit icon edits, on the arrow opens the details. Rows
// reach screen readers as list items named by their keyword.
class AiMentionListView : public QListView {
    Q_OBJECT
public:
    explicit AiMentionListView(QWidget* parent = nullptr);

    void setRows(const QList<AiMention>& items, bool loadingMore);
    void setCanEdit(bool canEdit);
    bool canEdit() const { return canEdit_; }
    void setOnEdit(std::function<void(const AiMention&)> onEdit) { onEdit_ = std::move(onEdit); }
    void setOnOpen(std::function<void(const AiMention&)> onOpen) { onOpen_ = std::move(onOpen); }

    AiMentionListModel* rows() const { return model_; }
    // The row's parts in viewport coordinates; an empty geometry outside the rows.
    AiMentionRowGeometry geometryOf(int row) const;
    void openRow(int row);
    void editRow(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    AiMentionListModel* model_;
    bool canEdit_ = false;
    std::function<void(const AiMention&)> onEdit_;
    std::function<void(const AiMention&)> onOpen_;
};
