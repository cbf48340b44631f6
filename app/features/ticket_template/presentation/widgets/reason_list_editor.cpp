/*
 * Draws and edits a list of reasons, one ReasonRow per reason, on a rounded panel tinted by tone.
 * Each row has a TextController and a purchase flag held at the same index in three parallel
 * lists, and the row callbacks find that index from the controller. Edits, from typing to adding,
 * deleting or switching, end in report(), which rebuilds the full list from those lists and passes
 * it to the owner. In read-only mode no callbacks are wired and the rows are plain labels.
 */
#include "features/ticket_template/presentation/widgets/reason_list_editor.h"

#include "common_widget/buttons/common_switch.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "features/ticket_template/presentation/widgets/ticket_template_bound_field.h"
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace reason_column_tone_look {

QColor dot(ReasonColumnTone tone) {
    return tone == ReasonColumnTone::approve ? ticket_template_colors::success
                                             : ticket_template_colors::danger;
}

// The dark theme ignores the tone, so both lists share one surface there; only the light theme has
// a pale colour per tone.
QColor panel(ReasonColumnTone tone, const AppThemeData& theme) {
    if (theme.isDark()) {
        return theme.colorScheme.surfaceContainerHigh();
    }
    return QColor::fromRgba(tone == ReasonColumnTone::approve ? 0xFFF3FBF6 : 0xFFFDF3F3);
}

} // namespace reason_column_tone_look

namespace {

// The coloured dot before the editor's title.
class ReasonToneDot : public QWidget {
public:
    ReasonToneDot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

} // namespace

// Builds one of two layouts and leaves the members of the other null: read-only sets label_ and
// perhaps note_, editable sets field_, delete_ and, on the approve tone, switch_. Callers of the
// accessors must allow for that. The read-only label copies the text once and does not follow the
// controller.
ReasonRow::ReasonRow(TextController* text, bool purchaseRequest, ReasonColumnTone tone,
                     bool readOnly, std::function<void()> onDelete,
                     std::function<void(bool)> onPurchaseChanged, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const bool approve = tone == ReasonColumnTone::approve;
    auto* box = new TicketTemplateOutlinedBox(this, 6);
    box->setFill(ThemeController::themeOf(parent).colorScheme.surface);
    column->addWidget(box);
    if (readOnly) {
        box->setFixedHeight(kReadOnlyHeight);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(12, 0, 12, 0);
        auto* label = new ElidedLabel(text->text(), box);
        label_ = label;
        applyTextStyle(label_, appTextTheme(label_).bodyMedium);
        line->addWidget(label_, 1);
        if (approve && purchaseRequest) {
            // The note is a child of the row, not of the box, whose height is fixed to hold a
            // single line.
            note_ = new QLabel(texts.ticketTemplateTexts().ticket_template_purchase_request_note(),
                               this);
            note_->setWordWrap(true);
            applyTextStyle(note_, appTextTheme(note_).bodySmall);
            QPalette palette = note_->palette();
            palette.setColor(QPalette::WindowText, ticket_template_colors::success);
            note_->setPalette(palette);
            column->addWidget(note_);
        }
        return;
    }
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(10, 8, 10, 8);
    inner->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    field_ = ticketTemplateBoundField(
        text, texts.ticketTemplateTexts().ticket_template_enter_reason(), box);
    line->addWidget(field_, 1);
    delete_ = new TicketTemplateRemoveButton(texts.delete_item(), std::move(onDelete), 18, box);
    line->addWidget(delete_);
    inner->addLayout(line);
    if (approve) {
        switch_ = new CommonSwitch(purchaseRequest, std::move(onPurchaseChanged), box);
        // Both states carry the same caption, so the text stays put when the switch flips.
        switch_->setOnLabel(texts.ticketTemplateTexts().ticket_template_purchase_request());
        switch_->setOffLabel(texts.ticketTemplateTexts().ticket_template_purchase_request());
        inner->addWidget(switch_, 0, Qt::AlignLeft);
    }
}

ReasonListEditor::ReasonListEditor(const QString& title, ReasonColumnTone tone,
                                   const QList<TicketTemplateStepReason>& initial,
                                   OnChanged onChanged, bool readOnly, QWidget* parent)
    : QWidget(parent), tone_(tone), readOnly_(readOnly), onChanged_(std::move(onChanged)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new ReasonToneDot(reason_column_tone_look::dot(tone), this));
    auto* heading = new QLabel(title, this);
    applyTextStyle(heading, appTextTheme(heading).subtitle);
    header->addWidget(heading, 1);
    column->addLayout(header);
    if (!readOnly) {
        column->addWidget(new TicketTemplateFieldLabel(
            texts.ticketTemplateTexts().ticket_template_option(), true, QFont::Medium, this));
        composeCtrl_ = new TextController(this);
        compose_ = ticketTemplateBoundField(
            composeCtrl_, texts.ticketTemplateTexts().ticket_template_enter_reason(), this);
        // Typing here only redraws; nothing is reported until a row is added.
        column->addWidget(compose_);
        add_ = new TicketTemplateDashedButton(
            texts.ticketTemplateTexts().ticket_template_add_reason(), [this] { addFromCompose(); },
            40, this);
        column->addWidget(add_);
    }
    // The rows' layout has to exist before the loop below, as addRow() appends to it. Loading the
    // initial reasons reports nothing, because addRow() does not call report().
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(8);
    column->addLayout(rowsLayout_);
    column->addStretch(1);
    for (const TicketTemplateStepReason& reason : initial) {
        addRow(reason.label, reason.purchaseRequest);
    }
}

// Children are deleted by the base destructor, after controllers_ and isPurchaseRequest_ are gone,
// so a changed signal at that point would run report() on destroyed members.
ReasonListEditor::~ReasonListEditor() {
    // Rows and fields go with this widget; their controllers must not report into a dying
    // editor.
    for (TextController* controller : controllers_) {
        disconnect(controller, nullptr, this, nullptr);
    }
}

// Appends to the three lists together, which keeps index i meaning the same reason in each. The
// text is set before the changed signal is connected, so filling a row is not taken for an edit.
// Callers that need the owner told call report() themselves.
void ReasonListEditor::addRow(const QString& text, bool purchaseRequest) {
    auto* controller = new TextController(this);
    controller->setText(text);
    controllers_.push_back(controller);
    isPurchaseRequest_.append(purchaseRequest);
    std::function<void()> onDelete;
    std::function<void(bool)> onPurchase;
    if (!readOnly_) {
        // The callbacks hold the controller rather than an index, since indexes shift: after the
        // first of three rows is deleted, the last moves from 2 to 1.
        onDelete = [this, controller] { deleteRow(controller); };
        onPurchase = [this, controller](bool on) { setPurchase(controller, on); };
        connect(controller, &TextController::changed, this, [this] { report(); });
    }
    auto* row = new ReasonRow(controller, purchaseRequest, tone_, readOnly_, std::move(onDelete),
                              std::move(onPurchase), this);
    rows_.push_back(row);
    rowsLayout_->addWidget(row);
}

// The text is trimmed, so "  late " becomes a row "late". An empty field adds an empty row that
// can be filled in place.
void ReasonListEditor::addFromCompose() {
    const QString text = composeCtrl_ ? composeCtrl_->text().trimmed() : QString();
    addRow(text, false);
    if (!text.isEmpty()) {
        composeCtrl_->clear();
    }
    report();
}

int ReasonListEditor::indexOf(const TextController* controller) const {
    const auto found = std::find(controllers_.begin(), controllers_.end(), controller);
    return found == controllers_.end() ? -1 : int(found - controllers_.begin());
}

// Removes the reason from all three lists before reporting, so deleting B from A, B, C reports A,
// C. A second call for the same controller finds no index and does nothing.
void ReasonListEditor::deleteRow(TextController* controller) {
    const int index = indexOf(controller);
    if (index < 0) {
        return;
    }
    ReasonRow* row = rows_.at(std::size_t(index));
    rows_.erase(rows_.begin() + index);
    controllers_.erase(controllers_.begin() + index);
    isPurchaseRequest_.removeAt(index);
    // The controller lives on until the event loop runs, so it is cut off now and cannot trigger
    // another report().
    disconnect(controller, nullptr, this, nullptr);
    // The row's own delete tap is still running: the row and its controller go after it.
    row->hide();
    row->deleteLater();
    controller->deleteLater();
    report();
}

void ReasonListEditor::setPurchase(TextController* controller, bool on) {
    const int index = indexOf(controller);
    if (index < 0) {
        return;
    }
    isPurchaseRequest_[index] = on;
    // Rows on the reject tone have no switch, hence the null check.
    if (CommonSwitch* toggle = rows_.at(std::size_t(index))->purchaseSwitch()) {
        toggle->setValue(on);
    }
    report();
}

// Takes the text from the controllers at call time, in row order and untrimmed, with blank rows
// included.
void ReasonListEditor::report() {
    if (readOnly_ || !onChanged_) {
        return;
    }
    QList<TicketTemplateStepReason> reasons;
    reasons.reserve(qsizetype(controllers_.size()));
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        reasons.append({controllers_[i]->text(), isPurchaseRequest_.at(qsizetype(i))});
    }
    onChanged_(reasons);
}

// The theme is looked up on each paint, so a repaint is enough to pick up a new one.
void ReasonListEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(panel, reason_column_tone_look::panel(tone_, ThemeController::themeOf(this)));
}
