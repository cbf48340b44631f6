#pragma once

#include "features/ticket_template/domain/entities/ticket_template_attribute.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QMimeData;
class QVBoxLayout;
class TicketTemplateDashedButton;
class TicketTemplateEntryChip;
class TicketTemplateRemoveButton;

// One custom field: its glyph and title, the add button that opens its sheet, "Delete", and
// its options as removable chips.
class AttributeCard : public QWidget {
    Q_OBJECT
public:
    AttributeCard(const TicketTemplateAttribute& attribute, std::function<void()> onRemove,
                  std::function<void(const TicketTemplateAttribute&)> onChange,
                  QWidget* parent = nullptr);

    QString title() const;
    TicketTemplateDashedButton* addButton() const { return add_; }
    TicketTemplateRemoveButton* removeButton() const { return remove_; }
    QList<TicketTemplateEntryChip*> chips() const { return chips_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openSheet();

    TicketTemplateAttribute attribute_;
    std::function<void(const TicketTemplateAttribute&)> onChange_;
    QLabel* title_;
    TicketTemplateDashedButton* add_;
    TicketTemplateRemoveButton* remove_;
    QList<TicketTemplateEntryChip*> chips_;
};

// Composes a list of custom fields: a palette of the four kinds dragged onto a drop area
// that lists the fields as cards. It holds no list of its own: it shows the one it is given
// and reports additions, removals and edits.
class AttributeTypeBuilder : public QWidget {
    Q_OBJECT
public:
    using OnAdd = std::function<void(TicketTemplateAttributeKind)>;
    using OnRemove = std::function<void(const QString&)>;
    using OnChange = std::function<void(const TicketTemplateAttribute&)>;

    AttributeTypeBuilder(QList<TicketTemplateAttribute> attributes, OnAdd onAdd, OnRemove onRemove,
                         OnChange onChange, QWidget* parent = nullptr);

    void setAttributes(QList<TicketTemplateAttribute> attributes);

    // What a palette row carries in a drag.
    static constexpr char kKindMimeType[] = "application/x-ticket-template-field-kind";
    static QMimeData* kindMimeData(TicketTemplateAttributeKind kind);

    QWidget* palette() const { return palette_; }
    QWidget* dropArea() const;
    // "Drag & drop here", or null while there are cards.
    QLabel* emptyLabel() const;
    QList<AttributeCard*> cards() const { return cards_; }
    // The palette stands above the drop area (narrow windows).
    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class AttributeDropArea;
    void rebuildCards();
    void relayout();

    QList<TicketTemplateAttribute> attributes_;
    OnAdd onAdd_;
    OnRemove onRemove_;
    OnChange onChange_;
    QBoxLayout* layout_;
    QWidget* palette_;
    class AttributeDropArea* dropArea_;
    QVBoxLayout* cardsLayout_;
    QPointer<QWidget> cardsHost_;
    QList<AttributeCard*> cards_;
};
