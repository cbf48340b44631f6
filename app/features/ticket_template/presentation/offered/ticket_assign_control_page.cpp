/*
 * Lays out the assign-control section in one of two shapes, picked by window size: three columns
 * side by side, or a single body holding either the list or the form with its preview. A rebuild
 * throws the whole body away and makes the other shape; between rebuilds, provider listeners
 * refill the current body when the template id changes. The last id drawn is remembered, so a
 * notification that leaves it unchanged costs nothing. Old widgets are hidden at once and deleted
 * later, since the click being handled may belong to one of them.
 */
#include "features/ticket_template/presentation/offered/ticket_assign_control_page.h"

#include "features/ticket_template/presentation/assign_control/assign_control_template_list.h"
#include "features/ticket_template/presentation/assign_control/template_for_form.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/offered/template_preview.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A rounded panel on the surface colour (the preview's frame).
class AssignControlPreviewPanel : public QWidget {
public:
    // A null child is accepted and leaves just the painted panel, which is how the preview column
    // looks while no template is shown.
    explicit AssignControlPreviewPanel(QWidget* child) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (child) {
            layout->addWidget(child);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(panel, ThemeController::themeOf(this).colorScheme.surface);
    }
};

// The holder must already have a layout, which stays in place and is reused by the next fill.
// Widgets that sit directly in that layout are removed; those inside a nested layout would not be
// reached.
void clearLayoutOf(QWidget* holder) {
    QLayout* layout = holder->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A tap inside the old content may be what led here.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the item, so it is deleted here; deleting a widget's item does not
        // delete the widget.
        delete item;
    }
}

} // namespace

// Adding the child to the layout reparents it to this pane, so the pane owns it whatever parent it
// was constructed with.
AssignControlPane::AssignControlPane(QWidget* child, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void AssignControlPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pane;
    pane.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(pane, ThemeController::themeOf(this).colorScheme.surface);
}

TicketAssignControlPage::TicketAssignControlPage(ProviderContainer& container,
                                                 std::function<void()> onSectionBack,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), onSectionBack_(std::move(onSectionBack)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Resizing within one size class keeps the widgets and whatever they hold; crossing the desktop
// limit replaces them.
void TicketAssignControlPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (desktop_ != ScreenSizeUtil::isDesktopSize(this)) {
        rebuild();
    }
}

// The remembered id is cleared before building, otherwise the fresh body would be taken as already
// filled and stay empty. Dropping columns_ stops a late desktop notification from filling columns
// that are on their way out. The mobile body is filled from here, after content_ is assigned,
// because fillMobile() works on content_, whereas the desktop fill needs just columns_.
void TicketAssignControlPage::rebuild() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    columns_ = nullptr;
    shownId_.reset();
    content_ = *desktop_ ? buildDesktop() : buildMobile();
    layout_->addWidget(content_);
    if (!*desktop_) {
        fillMobile(container_.read(ticketAssignControlNotifierProvider).state().selectedId);
    }
}

QWidget* TicketAssignControlPage::buildDesktop() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TicketTemplatePaneHeader(
        texts.ticketTemplateTexts().ticket_template_tickets_assign_control(), 56, 16,
        onSectionBack_, body));
    columns_ = new QWidget(body);
    auto* row = new QHBoxLayout(columns_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    column->addWidget(columns_, 1);
    // columns_ and its row layout must exist before this listener is added, since its callback
    // fills them. The body is passed along as the listener's context.
    container_.listen(
        ticketAssignControlShownIdProvider, body,
        [this](const std::optional<QString>& shownId) { fillDesktopColumns(shownId); }, true);
    return body;
}

// The outer optional says whether anything was drawn, the inner one which template. After a
// rebuild the outer is empty, so a first "none" goes on and draws the empty columns; it is then
// stored as a present outer with an empty inner, and a second "none" returns early.
void TicketAssignControlPage::fillDesktopColumns(const std::optional<QString>& shownId) {
    // Compared as a pair: an empty outer optional would equal a shown "none".
    if (!columns_ || (shownId_.has_value() && *shownId_ == shownId)) {
        return;
    }
    shownId_ = shownId;
    clearLayoutOf(columns_);
    auto* row = static_cast<QHBoxLayout*>(columns_->layout());
    // The second arguments of the three addWidget calls on this row are stretch factors, not
    // pixels. They add up to 1248, so with two gaps of 8 a row 1264 wide gives columns of 372, 346
    // and 530, as long as no minimum width interferes.
    row->addWidget(
        new AssignControlPane(new AssignControlTemplateList(container_, shownId, columns_)), 372);

    // The form and its button are made for the shown template only.
    auto* formColumn = new QWidget(columns_);
    auto* formLayout = new QVBoxLayout(formColumn);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(16);
    if (shownId) {
        formLayout->addWidget(
            new AssignControlPane(new TemplateForForm(container_, *shownId, true, formColumn)), 1);
    } else {
        formLayout->addWidget(new AssignControlPane(new QWidget(formColumn)), 1);
    }
    formLayout->addWidget(new TemplateForConfirmButton(container_, shownId, formColumn), 0,
                          Qt::AlignRight);
    row->addWidget(formColumn, 346);

    auto* previewColumn = new QWidget(columns_);
    auto* previewLayout = new QVBoxLayout(previewColumn);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(8);
    previewLayout->addWidget(new TemplatePreviewHeading(20, 10, previewColumn));
    previewLayout->addWidget(
        new AssignControlPreviewPanel(shownId ? new TemplatePreviewBody(container_, *shownId, true,
                                                                        std::nullopt, previewColumn)
                                              : nullptr),
        1);
    row->addWidget(previewColumn, 530);
}

QWidget* TicketAssignControlPage::buildMobile() {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A replaced body lives on until its deferred deletion, so its listener may still run. Without
    // the check against content_, it would clear and refill the body that took its place.
    container_.listen(ticketAssignControlNotifierProvider, body,
                      [this, body](const TicketAssignControlState& state) {
                          if (content_ != body) {
                              return;
                          }
                          fillMobile(state.selectedId);
                      });
    return body;
}

// Needs content_ to be the mobile body. With no selection it shows the list; with one, the form
// and preview under a header whose chevron clears the selection. That change comes back through
// the listener in buildMobile() and brings the list again.
void TicketAssignControlPage::fillMobile(const std::optional<QString>& selectedId) {
    if (shownId_.has_value() && *shownId_ == selectedId) {
        return;
    }
    shownId_ = selectedId;
    QWidget* body = content_;
    clearLayoutOf(body);
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    if (!selectedId) {
        column->addWidget(
            new AssignControlPane(new AssignControlTemplateList(container_, std::nullopt, body)));
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    column->addWidget(new TicketTemplatePaneHeader(
        texts.ticketTemplateTexts().ticket_template_tickets_assign_control(), 56, 16,
        [this] { container_.read(ticketAssignControlNotifierProvider).clearSelection(); }, body));
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() below takes ownership of it.
    auto* holder = new QWidget;
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(12, 0, 12, 12);
    inner->setSpacing(8);
    inner->addWidget(new TemplateForForm(container_, *selectedId, false, holder));
    inner->addWidget(new TemplatePreviewHeading(20, 10, holder));
    inner->addWidget(new TemplatePreviewBody(container_, *selectedId, false, std::nullopt, holder));
    inner->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // Added to the body and not to the scrolled holder, so the button stays in view while the form
    // and preview scroll.
    column->addWidget(new TemplateForConfirmButton(container_, selectedId, body), 0,
                      Qt::AlignRight);
}
