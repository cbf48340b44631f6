/*
 * Lets the user compose custom fields by dragging a kind from a palette onto a drop area that
 * lists the fields as cards. A drop, a delete, a chip removal or a finished sheet only calls one
 * of the caller's callbacks; the shown list stays as it is. New cards appear when setAttributes()
 * receives a list that differs, which rebuilds all of them. Palette and drop area are joined only
 * by the mime format that kindMimeData() writes and kindOf() reads.
 */
#include "features/ticket_template/presentation/widgets/attribute_type_builder.h"

#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/ticket_template/presentation/widgets/attribute_config_side_sheet.h"
#include "features/ticket_template/presentation/widgets/attribute_kind_glyph.h"
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_entry_chip.h"
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Applies to the side-by-side layout only; relayout() lifts it when the palette is stacked.
constexpr int kPaletteWidth = 208;

// The parameters are taken by value because the coroutine outlives the call: its frame keeps its
// own attribute and callback while the sheet is open, and the QPointer turns null if the card is
// deleted meanwhile.
QCoro::Task<void>
editAttributeInSheet(QPointer<AttributeCard> card, TicketTemplateAttribute attribute,
                     std::function<void(const TicketTemplateAttribute&)> onChange) {
    QCoro::Task<std::optional<TicketTemplateAttribute>> sheet =
        showAttributeConfigSideSheet(attribute, card);
    const std::optional<TicketTemplateAttribute> edited = co_await sheet;
    // A card that went while the sheet was open stores nothing.
    if (edited && card && onChange) {
        onChange(*edited);
    }
}

// The drop area asks this on enter, move and drop alike. A drag without the format, such as a file
// or plain text, gives nothing and is turned away before its data is parsed.
std::optional<TicketTemplateAttributeKind> kindOf(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(AttributeTypeBuilder::kKindMimeType))) {
        return std::nullopt;
    }
    return TicketTemplateAttributeKindApi::fromApiType(
        QString::fromUtf8(mime->data(QString::fromLatin1(AttributeTypeBuilder::kKindMimeType))));
}

// A palette row: only dragged, never clicked.
class AttributePaletteRow : public QWidget {
public:
    AttributePaletteRow(TicketTemplateAttributeKind kind, QWidget* parent)
        : QWidget(parent), kind_(kind) {
        setCursor(Qt::OpenHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        auto* handle = new QLabel(QStringLiteral("⋮⋮"), this);
        handle->setEnabled(false);
        row->addWidget(handle);
        row->addWidget(new AttributeKindGlyph(kind, this));
        auto* title = new QLabel(TicketTemplateAttributeKindDisplay::localizedTitle(
                                     kind, AppLocalizations::orEnglish(parent)),
                                 this);
        applyTextStyle(title, appTextTheme(title).bodyMedium);
        row->addWidget(title, 1);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            pressedAt_ = event->position().toPoint();
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // A move event reports held buttons in buttons(), not button(). The distance is the sum of
        // both axes: with a start distance of 10, a move of 6 right and 3 down is still a click,
        // and 6 right and 4 down starts the drag.
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressedAt_).manhattanLength() <
                QApplication::startDragDistance()) {
            return;
        }
        auto* drag = new QDrag(this);
        // The drag takes ownership of the mime data.
        drag->setMimeData(AttributeTypeBuilder::kindMimeData(kind_));
        // Grabbed before the row is dimmed below, so the dragged picture does not pick up the 0.4
        // opacity.
        QPixmap picture = grab().scaledToWidth(200, Qt::SmoothTransformation);
        QPixmap faded(picture.size());
        faded.fill(Qt::transparent);
        {
            QPainter p(&faded);
            p.setOpacity(0.9);
            p.drawPixmap(0, 0, picture);
        }
        drag->setPixmap(faded);
        drag->setHotSpot(QPoint(16, faded.height() / 2));
        // The row stays dimmed for as long as exec() runs, which returns only after the drop or
        // cancel. The drop handler, and with it the caller's onAdd, runs inside that call;
        // rebuilding the cards there leaves this row alone, since the palette is not rebuilt.
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.4);
        setGraphicsEffect(dim);
        drag->exec(Qt::CopyAction);
        // Removing the effect also deletes it, so dim must not be used after this.
        setGraphicsEffect(nullptr);
    }

private:
    TicketTemplateAttributeKind kind_;
    QPoint pressedAt_;
};

class AttributePalette : public QWidget {
public:
    explicit AttributePalette(QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 6, 6);
        column->setSpacing(2);
        // One row per kind, in the order of the values list; the rows stay for the palette's
        // lifetime.
        for (const TicketTemplateAttributeKind kind : TicketTemplateAttributeKindApi::values) {
            column->addWidget(new AttributePaletteRow(kind, this));
        }
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
        // widget.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(box, theme.colorScheme.surface);
        p.setPen(QPen(theme.dividerColor, 1));
        p.drawPath(box);
    }
};

} // namespace

// Takes a dragged kind of any value; lists the cards or "Drag & drop here".
class AttributeDropArea : public QWidget {
public:
    // The hint label is added first and so stays at layout index 0, where rebuildCards() looks it
    // up. The card host is added behind it later.
    explicit AttributeDropArea(AttributeTypeBuilder* owner) : QWidget(owner), owner_(owner) {
        setAcceptDrops(true);
        setMinimumHeight(200);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        empty_ = new QLabel(AppLocalizations::orEnglish(owner)
                                .ticketTemplateTexts()
                                .ticket_template_drag_drop_here(),
                            this);
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setEnabled(false);
        column->addWidget(empty_, 1);
    }

    // isVisible() also depends on the ancestors, so this is null as well while the window itself
    // is not shown.
    QLabel* empty() const { return empty_->isVisible() ? empty_ : nullptr; }
    bool isHovered() const { return hovered_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Without acceptance here Qt sends this widget no drop, so a foreign drag never highlights
        // the area.
        if (!kindOf(event->mimeData())) {
            return;
        }
        event->acceptProposedAction();
        setHovered(true);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (kindOf(event->mimeData())) {
            event->acceptProposedAction();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { setHovered(false); }
    void dropEvent(QDropEvent* event) override {
        // A drop is not followed by a leave event, so the highlight has to be cleared here, before
        // the early return.
        setHovered(false);
        const std::optional<TicketTemplateAttributeKind> kind = kindOf(event->mimeData());
        if (!kind) {
            return;
        }
        event->acceptProposedAction();
        // The area adds no card itself. It reports the kind, and the card appears once the caller
        // passes a longer list to setAttributes().
        if (owner_->onAdd_) {
            owner_->onAdd_(*kind);
        }
    }
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = theme.colorScheme.surfaceContainerLow();
        fill.setAlphaF(hovered_ ? 0.9 : 0.55);
        QPainterPath shape;
        shape.addRoundedRect(box, 6, 6);
        p.fillPath(shape, fill);
        DottedBorderPainter::paintOutline(p, box, ticket_template_colors::accent(this),
                                          hovered_ ? 1.6 : 1.0, 6, 4, 4);
    }

private:
    void setHovered(bool hovered) {
        hovered_ = hovered;
        update();
    }

    AttributeTypeBuilder* owner_;
    QLabel* empty_;
    bool hovered_ = false;
};

// The card is a snapshot of one field: neither attribute_ nor the title changes after
// construction. Edits go out through onChange as a complete field, and the builder shows them by
// creating new cards.
AttributeCard::AttributeCard(const TicketTemplateAttribute& attribute,
                             std::function<void()> onRemove,
                             std::function<void(const TicketTemplateAttribute&)> onChange,
                             QWidget* parent)
    : QWidget(parent), attribute_(attribute), onChange_(std::move(onChange)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new AttributeKindGlyph(attribute.kind, this));
    QString title = TicketTemplateAttributeKindDisplay::localizedTitle(attribute.kind, texts);
    // A dropdown labelled "Size" gets the kind's title followed by " · Size"; an empty label
    // leaves the kind's title alone.
    if (!attribute.label.isEmpty()) {
        title += QStringLiteral(" · ") + attribute.label;
    }
    title_ = new QLabel(title, this);
    // The label is free text, and QLabel would otherwise render anything that looks like markup as
    // rich text.
    title_->setTextFormat(Qt::PlainText);
    applyTextStyle(title_, appTextTheme(title_).labelLarge);
    line->addWidget(title_, 1);
    add_ = new TicketTemplateDashedButton(
        TicketTemplateAttributeKindDisplay::localizedAddLabel(attribute.kind, texts),
        [this] { openSheet(); }, 30, this);
    add_->setFixedWidth(116);
    line->addWidget(add_);
    remove_ = new TicketTemplateRemoveButton(texts.delete_item(), std::move(onRemove), 18, this);
    line->addWidget(remove_);
    column->addLayout(line);
    // A text field has no options to choose from, so its entries are not shown even if the list
    // holds some.
    if (attribute.kind != TicketTemplateAttributeKind::inputTextField &&
        !attribute.entries.isEmpty()) {
        auto* chipHost = new QWidget(this);
        auto* flow = new QuillToolbarFlow(chipHost, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& entry : attribute.entries) {
            auto* chip = new TicketTemplateEntryChip(
                entry, texts.delete_item(),
                [this, entry] {
                    // Works on a copy, so the chip stays until the caller supplies the new list.
                    // Removal goes by text: with the entries A, B, A, deleting either A leaves
                    // only B.
                    TicketTemplateAttribute next = attribute_;
                    next.entries.removeAll(entry);
                    if (onChange_) {
                        onChange_(next);
                    }
                },
                chipHost);
            flow->addWidget(chip);
            chips_.append(chip);
        }
        column->addWidget(chipHost);
    }
}

QString AttributeCard::title() const {
    return title_->text();
}

void AttributeCard::openSheet() {
    // The coroutine runs up to its first suspension here and then continues on its own. Dropping
    // the task handle at the end of this method does not cancel it.
    QCoro::Task<void> editing = editAttributeInSheet(this, attribute_, onChange_);
    Q_UNUSED(editing);
}

void AttributeCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(box, theme.colorScheme.surface);
    p.setPen(QPen(theme.dividerColor, 1));
    p.drawPath(box);
}

// The order in the body matters: rebuildCards() adds to cardsLayout_, so that has to be set first.
AttributeTypeBuilder::AttributeTypeBuilder(QList<TicketTemplateAttribute> attributes, OnAdd onAdd,
                                           OnRemove onRemove, OnChange onChange, QWidget* parent)
    : QWidget(parent), attributes_(std::move(attributes)), onAdd_(std::move(onAdd)),
      onRemove_(std::move(onRemove)), onChange_(std::move(onChange)),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)), palette_(new AttributePalette(this)),
      dropArea_(new AttributeDropArea(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);
    layout_->addWidget(palette_);
    layout_->addWidget(dropArea_, 1);
    // The cast relies on AttributeDropArea creating a QVBoxLayout in its constructor; a change of
    // layout there has to be followed here.
    cardsLayout_ = static_cast<QVBoxLayout*>(dropArea_->layout());
    relayout();
    rebuildCards();
}

// The returned object has no parent, so the caller owns it until it hands it on, as the palette
// row does to its QDrag.
QMimeData* AttributeTypeBuilder::kindMimeData(TicketTemplateAttributeKind kind) {
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kKindMimeType),
                  TicketTemplateAttributeKindApi::apiType(kind).toUtf8());
    return mime;
}

void AttributeTypeBuilder::setAttributes(QList<TicketTemplateAttribute> attributes) {
    // An equal list keeps the existing cards, and with them any sheet open on one. A differing
    // list replaces every card, even those whose field did not change, so the result of a sheet
    // opened from an old card is dropped once that card is deleted.
    if (attributes == attributes_) {
        return;
    }
    attributes_ = std::move(attributes);
    rebuildCards();
}

QWidget* AttributeTypeBuilder::dropArea() const {
    return dropArea_;
}

QLabel* AttributeTypeBuilder::emptyLabel() const {
    return dropArea_->empty();
}

// Read from the layout itself, so it tells the arrangement chosen by the last relayout().
bool AttributeTypeBuilder::isStacked() const {
    return layout_->direction() == QBoxLayout::TopToBottom;
}

void AttributeTypeBuilder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Runs at construction and on every resize, so crossing the desktop limit in either direction
// switches the arrangement.
void AttributeTypeBuilder::relayout() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    layout_->setDirection(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (desktop) {
        palette_->setFixedWidth(kPaletteWidth);
    } else {
        // setFixedWidth() set both limits to 208, so both have to be reset; otherwise the stacked
        // palette could not fill the width.
        palette_->setMinimumWidth(0);
        palette_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void AttributeTypeBuilder::rebuildCards() {
    if (cardsHost_) {
        // A card's own tap may have led here: the old cards go once it is over.
        cardsHost_->hide();
        cardsHost_->deleteLater();
    }
    // The list must not keep pointers to cards that are about to be deleted.
    cards_.clear();
    auto* host = new QWidget(dropArea_);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const TicketTemplateAttribute& attribute : std::as_const(attributes_)) {
        // The callbacks go through the builder's members when they fire, and the id is captured by
        // value because the loop's reference points into attributes_, which setAttributes()
        // replaces.
        auto* card = new AttributeCard(
            attribute,
            [this, id = attribute.id] {
                if (onRemove_) {
                    onRemove_(id);
                }
            },
            [this](const TicketTemplateAttribute& edited) {
                if (onChange_) {
                    onChange_(edited);
                }
            },
            host);
        column->addWidget(card);
        cards_.append(card);
    }
    column->addStretch(1);
    // Being a QPointer, this clears itself if the host is deleted some other way, and the next
    // rebuild then skips the cleanup.
    cardsHost_ = host;
    host->setVisible(!attributes_.isEmpty());
    cardsLayout_->addWidget(host, 1);
    // Index 0 is the "Drag & drop here" label. It and the card host are shown in turn, never
    // together.
    cardsLayout_->itemAt(0)->widget()->setVisible(attributes_.isEmpty());
}
