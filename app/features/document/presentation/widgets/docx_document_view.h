#pragma once

#include "common_widget/positioned_list/positioned_list.h"
#include "features/document/data/parsers/docx_document.h"

#include <QCoroTask>
#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DocumentPreviewNotice;
class QLabel;
class QScrollArea;
class DocumentZoomInput;
class ProviderContainer;

// The marker of each block: "1.", "2.", ... for numbered items, "•" for bullets, none for
// other blocks. Numbering restarts after any other block, after a bullet of the same level,
// and at a deeper level whenever a shallower item comes between.
QList<std::optional<QString>> docxListMarkers(const QList<DocxBlock>& blocks);

// One block of the document's list: its text (or picture) in a label, a list item's marker,
// a table in a sideways scroll; a list item for screen readers, named by its text.
class DocxBlockItem : public QWidget {
    Q_OBJECT
public:
    DocxBlockItem(int kind, QWidget* parent);

    int kind() const { return kind_; }
    QLabel* label() const { return label_; }
    QLabel* marker() const { return marker_; }
    QScrollArea* scroll() const { return scroll_; }
    const QString& text() const { return text_; }
    void setText(QString text) { text_ = std::move(text); }

private:
    int kind_;
    QString text_;
    QLabel* label_ = nullptr;
    QLabel* marker_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

// A parsed word document inside the viewer: the zoom bar and notices, then one item per
// block in a list that builds only the blocks on screen. Text is selectable; external links
// open outside the app.
class DocxDocumentView : public QWidget {
    Q_OBJECT
public:
    DocxDocumentView(ProviderContainer& container, std::shared_ptr<const DocxDocument> document,
                     std::optional<QString> watermarkText, QWidget* parent = nullptr);
    ~DocxDocumentView() override;

    PositionedList* blockList() const { return list_; }
    ItemScrollController& scrollController() { return scroll_; }
    ItemPositionsListener& positionsListener() { return positions_; }
    const QList<std::optional<QString>>& markers() const { return markers_; }
    // The handler a link's runs share; made on first use.
    const std::function<void()>& linkHandler(const QString& link);
    int linkHandlerCount() const { return int(links_.size()); }

private:
    QWidget* buildBlock(int index, QWidget* recycled);
    // The block under the focal point (the top one without it) and where it starts, to be
    // put back there once the blocks are laid out at the new zoom.
    std::optional<ItemPosition> placeAtZoom(std::optional<QPointF> focalPoint) const;
    QCoro::Task<> openLink(QString link);

    ProviderContainer& container_;
    std::shared_ptr<const DocxDocument> document_;
    QList<std::optional<QString>> markers_;
    QHash<QString, std::function<void()>> links_;
    ItemScrollController scroll_;
    ItemPositionsListener positions_;
    PositionedList* list_ = nullptr;
    DocumentZoomInput* zoomInput_ = nullptr;
    double zoom_ = 1;
    // Decoded pictures by block, at the width they were decoded for.
    QHash<int, QPixmap> pictures_;
    int pictureWidth_ = 0;
};
