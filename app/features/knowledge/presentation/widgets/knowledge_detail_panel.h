#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonCachedImage;
class DeltaContent;
class ElidedLabel;
class ProviderContainer;
class QLabel;

// "1.5 KB": the size in kilobytes with one decimal; "0.0 KB" without a size.
QString knowledgeAttachmentSizeText(const std::optional<qint64>& bytes);
// Where a saved attachment's picture is fetched: the server's address for the stored path,
// a relative one against the content host. Null when no content host is set; never a path
// on this computer.
QString knowledgeThumbnailAddress(const UploadedFile& file);

// One entry read-only: the title with its actions, the meta line, then the body, the
// attachments and the author. With a close action (the detail page, the preview dialog)
// only "Close" is offered and the title is larger; otherwise "Edit" for the member's own
// entry with "edit_core_knowledge", and "Preview" when given.
class KnowledgeDetailPanel : public QWidget {
    Q_OBJECT
public:
    KnowledgeDetailPanel(ProviderContainer& container, Knowledge entry,
                         std::function<void()> onEdit = {}, std::function<void()> onPreview = {},
                         std::function<void()> onClose = {}, QWidget* parent = nullptr);

    const Knowledge& entry() const { return entry_; }
    QLabel* title() const { return title_; }
    // Null when not offered.
    QWidget* editButton() const { return edit_; }
    QWidget* previewButton() const { return preview_; }
    QWidget* closeButton() const { return close_; }
    // The meta line's text ("… | Created By name"), on one or two rows.
    QString metaText() const;
    QWidget* draftChip() const { return draftChip_; }
    DeltaContent* body() const { return body_; }
    // The attachments block; null without attachments.
    QWidget* attachments() const { return attachments_; }
    QList<CommonCachedImage*> thumbnails() const;
    // The size texts of the file cards, in order.
    QStringList attachmentSizes() const;
    // The author footer's lines: the name, the role (own entries), the company.
    QStringList footerLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildMeta(bool desktop);
    QWidget* buildAttachments(bool desktop);
    QWidget* buildFooter();

    ProviderContainer& container_;
    Knowledge entry_;
    QLabel* title_ = nullptr;
    QWidget* edit_ = nullptr;
    QWidget* preview_ = nullptr;
    QWidget* close_ = nullptr;
    QList<ElidedLabel*> metaLabels_;
    QWidget* draftChip_ = nullptr;
    DeltaContent* body_ = nullptr;
    QWidget* attachments_ = nullptr;
    QList<QLabel*> sizeLabels_;
    QList<QLabel*> footer_;
};
