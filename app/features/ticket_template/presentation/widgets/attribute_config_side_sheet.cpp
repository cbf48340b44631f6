/*
 * Lets the user edit one attribute in a side sheet and hands the edited copy back to the awaiting
 * caller. The attribute's kind picks the content: a label and placeholder form for an input text
 * field, a list of option rows for the others. Both contents work on text controllers, enable the
 * confirm button from refresh(), and build their result only when it is pressed. Confirming pops
 * the navigator with the attribute, while the back button pops it with an empty value.
 */
#include "features/ticket_template/presentation/widgets/attribute_config_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/ticket_template/presentation/widgets/attribute_kind_glyph.h"
#include "features/ticket_template/presentation/widgets/ticket_template_bound_field.h"
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Closes the sheet that holds `content`, with `result` or with nothing.
void closeAttributeSheet(QWidget* content, const QVariant& result = {}) {
    // Looked up when the sheet closes, not when it is built, because the content is put into the
    // sheet only after its constructor has run. If no navigator is found, nothing happens.
    if (Navigator* navigator = Navigator::of(content)) {
        navigator->pop(result);
    }
}

CommonButton* attributeSheetConfirm(const QString& text, QWidget* parent) {
    auto* button = new CommonButton(text, parent);
    button->setButtonWidth(120);
    button->setButtonHeight(40);
    return button;
}

} // namespace

// Builds the page from top to bottom, then the rows. The rows come last because appendRow() ends
// in refresh(), which needs the confirm button as well as the rows layout.
TicketTemplateOptionsSheet::TicketTemplateOptionsSheet(TicketTemplateAttribute attribute,
                                                       QWidget* parent)
    : QWidget(parent), attribute_(std::move(attribute)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    header_ = new SideSheetBackHeader(
        texts.ticketTemplateTexts().ticket_template_add_option(),
        [this] { closeAttributeSheet(this); }, nullptr, this);
    column->addWidget(header_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(12);
    auto* kindLine = new QHBoxLayout;
    kindLine->setSpacing(8);
    kindLine->addWidget(new AttributeKindGlyph(attribute_.kind, this));
    auto* kindTitle = new QLabel(
        TicketTemplateAttributeKindDisplay::localizedTitle(attribute_.kind, texts), this);
    applyTextStyle(kindTitle, appTextTheme(kindTitle).labelLarge);
    kindLine->addWidget(kindTitle, 1);
    body->addLayout(kindLine);
    addRow_ = new TicketTemplateDashedButton(
        texts.ticketTemplateTexts().ticket_template_add_option(), [this] { appendRow(QString()); },
        40, this);
    body->addWidget(addRow_);
    auto* rowsHost = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsHost);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(8);
    // This stretch stays the last item of the layout and keeps the rows packed at the top;
    // appendRow() inserts in front of it.
    rowsLayout_->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rowsHost);
    body->addWidget(scroll, 1);
    confirm_ = attributeSheetConfirm(texts.ticketTemplateTexts().add(), this);
    body->addWidget(confirm_, 0, Qt::AlignRight);
    column->addLayout(body, 1);

    // An attribute without entries starts with three blank rows to fill in. Blank rows are left
    // out of the result, so unused ones do no harm.
    if (attribute_.entries.isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            appendRow(QString());
        }
    } else {
        for (const QString& entry : std::as_const(attribute_.entries)) {
            appendRow(entry);
        }
    }
    refresh();
}

TicketTemplateOptionsSheet::~TicketTemplateOptionsSheet() {
    // The controllers are children of the sheet and are destroyed after its own members. Without
    // the disconnect, a change signalled that late would run refresh() on a rows_ that no longer
    // exists.
    for (const Row& row : std::as_const(rows_)) {
        disconnect(row.text, nullptr, this, nullptr);
    }
}

QWidget* TicketTemplateOptionsSheet::backButton() const {
    // The cast holds because the constructor sets header_ to a SideSheetBackHeader.
    return static_cast<SideSheetBackHeader*>(header_)->backButton();
}

void TicketTemplateOptionsSheet::appendRow(const QString& text) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Owned by the sheet, not by the row's box, so removeRow() has to delete the two separately.
    auto* controller = new TextController(this);
    // Set before the signal is connected, so filling in an existing entry does not trigger
    // refresh() for a row that is not yet in rows_.
    controller->setText(text);
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    CommonTextField* field = ticketTemplateBoundField(controller, QString(), box);
    line->addWidget(field, 1);
    auto* remove = new TicketTemplateRemoveButton(
        texts.delete_item(), [this, controller] { removeRow(controller); }, 18, box);
    line->addWidget(remove);
    // The index just before the closing stretch: with no rows the count is 1 and the box goes to
    // 0; with two rows the count is 3 and it goes to 2.
    rowsLayout_->insertWidget(rowsLayout_->count() - 1, box);
    rows_.append({controller, box, field, remove});
    connect(controller, &TextController::changed, this, [this] { refresh(); });
    refresh();
}

void TicketTemplateOptionsSheet::removeRow(TextController* text) {
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).text != text) {
            continue;
        }
        // Copied out of the list first, so its pointers stay usable after the entry is gone and
        // refresh() no longer sees the row.
        const Row row = rows_.takeAt(i);
        disconnect(row.text, nullptr, this, nullptr);
        // The row's own delete tap is still running: its widgets go after it.
        row.box->hide();
        row.box->deleteLater();
        row.text->deleteLater();
        break;
    }
    // Renumbers the hints of the rows that are left and withdraws the confirm action if none of
    // them holds text. Removing every row is allowed.
    refresh();
}

void TicketTemplateOptionsSheet::refresh() {
    const QString hint =
        AppLocalizations::orEnglish(this).ticketTemplateTexts().ticket_template_option_hint();
    bool anyFilled = false;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        // Numbers follow the current position, so after the first of three rows is removed the
        // other two change from 2 and 3 to 1 and 2.
        rows_.at(i).field->setHintText(hint + QString::number(i + 1));
        // Spaces alone do not count as filled, which matches the trimming in result(): a confirmed
        // sheet has at least one entry.
        anyFilled = anyFilled || !rows_.at(i).text->text().trimmed().isEmpty();
    }
    if (anyFilled) {
        confirm_->setOnPressed(
            [this] { closeAttributeSheet(this, QVariant::fromValue(result())); });
    } else {
        confirm_->clearOnPressed();
    }
}

TicketTemplateAttribute TicketTemplateOptionsSheet::result() const {
    // Starts from a copy so that the fields this sheet does not edit are carried over; attribute_
    // itself is not changed.
    TicketTemplateAttribute edited = attribute_;
    edited.entries.clear();
    for (const Row& row : rows_) {
        const QString entry = row.text->text().trimmed();
        // Rows reading " Red ", "" and "Blue" give the entries "Red" and "Blue", in row order.
        // Equal entries are not merged.
        if (!entry.isEmpty()) {
            edited.entries.append(entry);
        }
    }
    return edited;
}

TicketTemplateInputTextFieldSheet::TicketTemplateInputTextFieldSheet(
    TicketTemplateAttribute attribute, QWidget* parent)
    : QWidget(parent), attribute_(std::move(attribute)), labelText_(new TextController(this)),
      placeholderText_(new TextController(this)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // Both texts are set before the signals are connected; the refresh() at the end of the
    // constructor then sets the button for the initial label.
    labelText_->setText(attribute_.label);
    placeholderText_->setText(attribute_.placeholder);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    header_ = new SideSheetBackHeader(
        texts.ticketTemplateTexts().ticket_template_create_input_text_field(),
        [this] { closeAttributeSheet(this); }, nullptr, this);
    column->addWidget(header_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(8);
    body->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_label_name(), false, QFont::Medium));
    label_ = ticketTemplateBoundField(
        labelText_, texts.ticketTemplateTexts().ticket_template_enter_label(), this);
    body->addWidget(label_);
    body->addSpacing(8);
    body->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_placeholder_text(), false, QFont::Medium));
    placeholder_ = ticketTemplateBoundField(
        placeholderText_, texts.ticketTemplateTexts().ticket_template_enter_text(), this);
    body->addWidget(placeholder_);
    body->addStretch(1);
    confirm_ = attributeSheetConfirm(texts.create(), this);
    body->addWidget(confirm_, 0, Qt::AlignRight);
    column->addLayout(body, 1);
    connect(labelText_, &TextController::changed, this, [this] { refresh(); });
    connect(placeholderText_, &TextController::changed, this, [this] { refresh(); });
    refresh();
}

QWidget* TicketTemplateInputTextFieldSheet::backButton() const {
    return static_cast<SideSheetBackHeader*>(header_)->backButton();
}

void TicketTemplateInputTextFieldSheet::refresh() {
    // Only the label is required: a label of spaces leaves the button without an action, while an
    // empty placeholder is accepted.
    if (labelText_->text().trimmed().isEmpty()) {
        confirm_->clearOnPressed();
        return;
    }
    confirm_->setOnPressed([this] { closeAttributeSheet(this, QVariant::fromValue(result())); });
}

TicketTemplateAttribute TicketTemplateInputTextFieldSheet::result() const {
    // Edits a copy, with both texts trimmed, so the kind and the other fields stay as they came
    // in.
    TicketTemplateAttribute edited = attribute_;
    edited.label = labelText_->text().trimmed();
    edited.placeholder = placeholderText_->text().trimmed();
    return edited;
}

// Resumes when the sheet closes. A confirmed sheet yields the edited attribute, and the caller has
// to store it, since the one passed in is a copy.
QCoro::Task<std::optional<TicketTemplateAttribute>>
showAttributeConfigSideSheet(TicketTemplateAttribute attribute, QWidget* context) {
    QWidget* content = nullptr;
    if (attribute.kind == TicketTemplateAttributeKind::inputTextField) {
        content = new TicketTemplateInputTextFieldSheet(attribute, context);
    } else {
        content = new TicketTemplateOptionsSheet(attribute, context);
    }
    // The content is built under the context because its constructor looks up the texts through
    // its parent; it is detached here before being handed to the side sheet.
    content->setParent(nullptr);
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(context, content, {.desktopWidth = 420});
    const QVariant value = co_await shown;
    co_return sheetResult<TicketTemplateAttribute>(value);
}
