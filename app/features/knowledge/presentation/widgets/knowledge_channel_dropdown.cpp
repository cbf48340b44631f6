/*
 * Lets the user pick one of two channels and turns the picked option back into a KnowledgeChannel
 * for the callback. The options carry the API texts as ids and translated labels for display, and
 * the stored channel_ decides which label is shown. A pick is only reported; channel_ itself
 * changes in setChannel, so the owner passes the new channel back through it.
 */
#include "features/knowledge/presentation/widgets/knowledge_channel_dropdown.h"

#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_option.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"

#include <QEvent>
#include <QHBoxLayout>

KnowledgeChannelDropdown::KnowledgeChannelDropdown(KnowledgeChannel channel,
                                                   std::function<void(KnowledgeChannel)> onChanged,
                                                   std::optional<int> width, QWidget* parent)
    : QWidget(parent), channel_(channel), onChanged_(std::move(onChanged)),
      field_(new CommonSelectDropdown(this)) {
    setObjectName(QStringLiteral("KnowledgeChannelDropdown"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field_);
    const int fieldWidth = width.value_or(kDefaultWidth);
    // Zero or a negative width skips both calls, which leaves the field's width to the layout.
    if (fieldWidth > 0) {
        field_->setFieldWidth(fieldWidth);
        field_->setFixedWidth(fieldWidth);
    }
    // An id that matches neither channel leaves picked at the stored channel_, so the callback
    // then reports the current value again.
    field_->setOnChanged([this](const CommonSelectOption& option) {
        KnowledgeChannel picked = channel_;
        if (option.id == knowledgeChannelApiText(KnowledgeChannel::publicChannel)) {
            picked = KnowledgeChannel::publicChannel;
        } else if (option.id == knowledgeChannelApiText(KnowledgeChannel::privateChannel)) {
            picked = KnowledgeChannel::privateChannel;
        }
        if (onChanged_) {
            onChanged_(picked);
        }
    });
    retranslate();
}

QString KnowledgeChannelDropdown::labelFor(KnowledgeChannel channel) const {
    const KnowledgeTexts& texts = AppLocalizations::orEnglish(this).knowledgeTexts();
    return channel == KnowledgeChannel::publicChannel ? texts.knowledge_channel_public()
                                                      : texts.knowledge_channel_private();
}

void KnowledgeChannelDropdown::setChannel(KnowledgeChannel channel) {
    channel_ = channel;
    field_->setValue(labelFor(channel));
}

void KnowledgeChannelDropdown::retranslate() {
    // The options are replaced first and the value set after them, because the value is given as a
    // label and has to be in the same language as the options.
    field_->setOptions({
        CommonSelectOption{knowledgeChannelApiText(KnowledgeChannel::publicChannel),
                           labelFor(KnowledgeChannel::publicChannel),
                           CommonSelectLeading::svg(QStringLiteral("assets/svgs/web_icon.svg"))},
        CommonSelectOption{knowledgeChannelApiText(KnowledgeChannel::privateChannel),
                           labelFor(KnowledgeChannel::privateChannel),
                           CommonSelectLeading::svg(QStringLiteral("assets/svgs/lock_icon.svg"))},
    });
    field_->setValue(labelFor(channel_));
}

void KnowledgeChannelDropdown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
