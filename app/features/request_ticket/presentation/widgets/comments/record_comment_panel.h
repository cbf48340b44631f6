#pragma once

#include "features/request_ticket/domain/entities/record_comment_thread.h"

#include <QWidget>

class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RecordCommentComposer;

namespace record_comment_pieces {
class LinkAction;
class PillAction;
} // namespace record_comment_pieces

// "Comments" filling the row and, at its end, the thread's count and " comments" as a link
// that opens the comment sheet (0 while loading or failed).
class RecordCommentCountRow : public QWidget {
    Q_OBJECT
public:
    RecordCommentCountRow(ProviderContainer& container, RecordCommentThread thread,
                          QWidget* parent = nullptr);
    record_comment_pieces::LinkAction* countLink() const { return link_; }
    int count() const { return count_; }

private:
    void refresh();

    ProviderContainer& container_;
    RecordCommentThread thread_;
    record_comment_pieces::LinkAction* link_ = nullptr;
    QVBoxLayout* linkSlot_ = nullptr;
    int count_ = -1;
};

// The last top-level comment of the thread with its actions and the count link; nothing while
// the list loads, failed or is empty.
class RecordCommentPreviewCard : public QWidget {
    Q_OBJECT
public:
    RecordCommentPreviewCard(ProviderContainer& container, RecordCommentThread thread,
                             QWidget* parent = nullptr);
    // The previewed comment's id; empty when nothing shows.
    QString previewedId() const { return previewedId_; }
    QString bodyText() const;
    QLabel* bodyLabel() const { return body_; }
    // "Reply", "Edit", "Edit History" as shown.
    QStringList actionLabels() const;
    record_comment_pieces::PillAction* action(const QString& label) const;
    record_comment_pieces::LinkAction* countLink() const { return link_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    ProviderContainer& container_;
    RecordCommentThread thread_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QLabel* body_ = nullptr;
    QList<record_comment_pieces::PillAction*> actions_;
    record_comment_pieces::LinkAction* link_ = nullptr;
    QString previewedId_;
};

// A record's comments as its detail page shows them: the thread's composer (hidden while it
// edits or replies: that composer then sits under the comment in the sheet), then the count
// row, or the preview card when `preview`.
class RecordCommentPanel : public QWidget {
    Q_OBJECT
public:
    RecordCommentPanel(ProviderContainer& container, RecordCommentThread thread, bool preview,
                       QWidget* parent = nullptr);

    const RecordCommentThread& thread() const { return thread_; }
    bool isPreview() const { return preview_; }
    // Null while hidden.
    RecordCommentComposer* composer() const { return composer_; }
    RecordCommentCountRow* countRow() const { return countRow_; }
    RecordCommentPreviewCard* previewCard() const { return previewCard_; }

private:
    void placeComposer();

    ProviderContainer& container_;
    RecordCommentThread thread_;
    bool preview_;
    QVBoxLayout* composerSlot_;
    RecordCommentComposer* composer_ = nullptr;
    RecordCommentCountRow* countRow_ = nullptr;
    RecordCommentPreviewCard* previewCard_ = nullptr;
};
