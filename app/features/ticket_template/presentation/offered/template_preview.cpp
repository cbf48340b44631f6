#include "features/ticket_template/presentation/offered/template_preview.h"

#include "common_widget/views/async_value_widget.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* previewLine(const QString& text, int size, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppFonts::apply(*label, size, weight);
    return label;
}

// A field as its card shows it: the kind's title, the label (or the text field's hint) and
// the options.
QWidget* previewFieldCard(const TicketTemplateAttribute& field, QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("templatePreviewFieldCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    const QString shown =
        !field.label.isEmpty()
            ? field.label
            : (!field.placeholder.isEmpty()
                   ? field.placeholder
                   : TicketTemplateAttributeKindDisplay::localizedTitle(field.kind, texts));
    column->addWidget(previewLine(shown, 14, QFont::Medium, card));
    for (const QString& entry : field.entries) {
        column->addWidget(previewLine(QStringLiteral("• ") + entry, 13, QFont::Normal, card));
    }
    return card;
}

} // namespace

TemplatePreviewHeading::TemplatePreviewHeading(QWidget* parent)
    : QLabel(AppLocalizations::orEnglish(parent)
                 .ticketTemplateTexts()
                 .ticket_template_template_preview(),
             parent) {
    applyTextStyle(this, appTextTheme(this).bodyLargeSemiBold);
}

TemplatePreviewBody::TemplatePreviewBody(ProviderContainer& container, QString templateId,
                                         QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new AsyncValueWidget(this);
    view_->setSkipLoadingOnReload(true);
    view_->setOnRetry([this] { container_.invalidate(ticketTemplateDetailProvider(templateId_)); });
    layout->addWidget(view_);
    container_.listen(
        ticketTemplatePreviewProvider(templateId_), view_,
        [this](const AsyncValue<TicketTemplatePreviewData>& data) {
            view_->setValue<TicketTemplatePreviewData>(
                data,
                [this](const TicketTemplatePreviewData& shown) { return buildPreview(shown); });
        },
        true);
}

QWidget* TemplatePreviewBody::buildPreview(const TicketTemplatePreviewData& data) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(previewLine(data.detail.name, 16, QFont::DemiBold, body));
    column->addWidget(new TicketKindChip(data.detail.kind, std::nullopt, 28, body), 0,
                      Qt::AlignLeft);
    for (const TicketTemplateAttribute& card : data.fieldCards) {
        column->addWidget(previewFieldCard(card, body));
    }
    QList<QLabel*> approverLines;
    for (qsizetype i = 0; i < data.detail.steps.size(); ++i) {
        column->addWidget(previewLine(texts.ticketTemplateTexts().ticket_template_step() +
                                          QLatin1Char(' ') + QString::number(i + 1),
                                      14, QFont::DemiBold, body));
        auto* approvers = previewLine(QString(), 13, QFont::Normal, body);
        approvers->setObjectName(QStringLiteral("templatePreviewApprovers"));
        approvers->hide();
        approverLines.append(approvers);
        column->addWidget(approvers);
        if (i < data.stepFieldCards.size()) {
            for (const TicketTemplateAttribute& card : data.stepFieldCards.at(i)) {
                column->addWidget(previewFieldCard(card, body));
            }
        }
    }
    column->addStretch(1);
    // Who would approve each step, once the server has said.
    container_.listen(
        ticketTemplateActorPreviewProvider(templateId_), body,
        [approverLines](const AsyncValue<QList<TicketTemplateStepCandidates>>& steps) {
            const QList<TicketTemplateStepCandidates>* candidates = steps.valueOrNull();
            if (!candidates) {
                return;
            }
            for (qsizetype i = 0; i < approverLines.size() && i < candidates->size(); ++i) {
                QStringList names;
                for (const TicketTemplateCandidate& person : candidates->at(i).candidates) {
                    names.append(person.name);
                }
                approverLines.at(i)->setText(names.join(QStringLiteral(", ")));
                approverLines.at(i)->setVisible(!names.isEmpty());
            }
        },
        true);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    return scroll;
}
