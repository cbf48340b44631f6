#include "features/ticket_template/presentation/offered/ticket_template_page.h"

#include "common_widget/views/async_value_widget.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/reason_list_editor.h"
#include "features/ticket_template/presentation/widgets/request_information_form.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* summaryLine(const QString& text, int size, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppFonts::apply(*label, size, weight);
    return label;
}

QWidget* templateSummaryOf(const TicketTemplateDetail& detail, QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(10);
    column->addWidget(summaryLine(detail.name, 18, QFont::DemiBold, body));
    column->addWidget(new TicketKindChip(detail.kind, std::nullopt, 32, body), 0, Qt::AlignLeft);
    QStringList audiences;
    for (const TicketTemplateAudienceRef& ref : detail.audiences) {
        const QString title = TicketTemplateAudienceDisplay::localizedTitle(ref.audience, texts);
        if (!audiences.contains(title)) {
            audiences << title;
        }
    }
    column->addWidget(summaryLine(
        texts.ticketTemplateTexts().ticket_template_template_for() + QStringLiteral(": ") +
            (audiences.isEmpty() ? texts.ticketTemplateTexts().ticket_template_all_audiences()
                                 : audiences.join(QStringLiteral(", "))),
        14, QFont::Normal, body));
    if (!detail.attributes.isEmpty()) {
        column->addWidget(summaryLine(texts.ticketTemplateTexts().ticket_template_fields(), 15,
                                      QFont::DemiBold, body));
        for (const TicketTemplateAttribute& field : detail.attributes) {
            QString line = TicketTemplateAttributeKindDisplay::localizedTitle(field.kind, texts);
            if (!field.label.isEmpty()) {
                line += QStringLiteral(" · ") + field.label;
            }
            if (!field.entries.isEmpty()) {
                line += QStringLiteral(" (") + field.entries.join(QStringLiteral(", ")) +
                        QLatin1Char(')');
            }
            column->addWidget(summaryLine(line, 14, QFont::Normal, body));
        }
    }
    if (!detail.steps.isEmpty()) {
        column->addWidget(summaryLine(texts.ticketTemplateTexts().ticket_template_steps(), 15,
                                      QFont::DemiBold, body));
        for (qsizetype i = 0; i < detail.steps.size(); ++i) {
            const TicketTemplateApprovalStep& step = detail.steps.at(i);
            column->addWidget(summaryLine(texts.ticketTemplateTexts().ticket_template_step() +
                                              QLatin1Char(' ') + QString::number(i + 1),
                                          14, QFont::Medium, body));
            column->addWidget(new ReasonListEditor(
                texts.ticketTemplateTexts().ticket_template_approve_reason(),
                ReasonColumnTone::approve, step.filledApproveReasons(), {}, true, body));
            column->addWidget(new ReasonListEditor(
                texts.ticketTemplateTexts().ticket_template_reject_reason(),
                ReasonColumnTone::reject, step.filledRejectReasons(), {}, true, body));
        }
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    return scroll;
}

} // namespace

TicketTemplatePage::TicketTemplatePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    container_.listen(
        ticketTemplateNotifierProvider, this,
        [this](const TicketTemplateListState& state) { show(state); }, true);
}

void TicketTemplatePage::show(const TicketTemplateListState& state) {
    if (shownRoute_ == state.route && shownId_ == state.selectedId) {
        return;
    }
    shownRoute_ = state.route;
    shownId_ = state.selectedId;
    if (content_) {
        // The tap that changed the route may come from inside the old content.
        content_->hide();
        content_->deleteLater();
    }
    content_ = state.route == TicketTemplateRoute::list
                   ? new TicketTemplateListBody(container_, this)
                   : buildPane(state);
    layout()->addWidget(content_);
}

QWidget* TicketTemplatePage::buildPane(const TicketTemplateListState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto back = [this] { container_.read(ticketTemplateNotifierProvider).closePane(); };
    if (state.route == TicketTemplateRoute::create || !state.selectedId) {
        column->addWidget(new TicketTemplatePaneHeader(
            texts.ticketTemplateTexts().ticket_template_create_template(), 56, 16, back));
        auto* scroll = new QScrollArea(pane);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* holder = new QWidget;
        auto* inner = new QVBoxLayout(holder);
        inner->setContentsMargins(24, 16, 24, 24);
        inner->addWidget(new RequestInformationForm(container_, std::nullopt, holder));
        scroll->setWidget(holder);
        column->addWidget(scroll, 1);
        return pane;
    }
    column->addWidget(
        new TicketTemplatePaneHeader(state.route == TicketTemplateRoute::duplicate
                                         ? texts.ticketTemplateTexts().ticket_template_duplicate()
                                         : texts.ticketTemplateTexts().ticket_template_template(),
                                     56, 16, back));
    column->addWidget(new TicketTemplateSummary(container_, *state.selectedId, pane), 1);
    return pane;
}

TicketTemplateSummary::TicketTemplateSummary(ProviderContainer& container,
                                             const QString& templateId, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new AsyncValueWidget(this);
    view->setOnRetry([&container, templateId] {
        container.invalidate(ticketTemplateDetailProvider(templateId));
    });
    layout->addWidget(view);
    container.listen(
        ticketTemplateDetailProvider(templateId), view,
        [this, view](const AsyncValue<TicketTemplateDetail>& detail) {
            view->setValue<TicketTemplateDetail>(detail, [this](const TicketTemplateDetail& d) {
                return templateSummaryOf(d, this);
            });
        },
        true);
}
