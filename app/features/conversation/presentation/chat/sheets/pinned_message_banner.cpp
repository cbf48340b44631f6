/*
 * Shows a conversation's pinned messages as a clickable one-row bar that stays hidden while there
 * is no first message. A listener on the pinned-messages provider reduces each state to the first
 * message's content and the total, and stores the two when either has changed. `refresh()` then
 * rebuilds the texts and visibility from those stored values alone, so a language change can rerun
 * it without a new provider state.
 */
#include "features/conversation/presentation/chat/sheets/pinned_message_banner.h"

#include "common_widget/common_svg.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/text/mention_parser.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// What the banner shows of the pinned state: the first message's content and the total.
struct PinnedBannerFacts {
    // No value means that no message is pinned; an empty string still counts as a pinned message,
    // one without preview text.
    std::optional<QString> firstContent;
    qint64 total = 0;
    bool operator==(const PinnedBannerFacts&) const = default;
};

PinnedBannerFacts pinnedBannerFactsOf(const PinnedMessagesState& state) {
    PinnedBannerFacts facts;
    // The check is needed because `first()` must not be called on an empty list; `firstContent`
    // then stays without a value.
    if (!state.messages.isEmpty()) {
        facts.firstContent = state.messages.first().content;
    }
    facts.total = state.total;
    return facts;
}

} // namespace

PinnedMessageBanner::PinnedMessageBanner(ProviderContainer& container, QString slug,
                                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("pinnedMessageBanner"));
    setCursor(Qt::PointingHandCursor);
    const QColor accent = appColors(this).accent;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(0);
    auto* stripe = new QWidget(this);
    stripe->setFixedSize(2, 24);
    stripe->setAttribute(Qt::WA_StyledBackground, true);
    stripe->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(accent.name()));
    row->addWidget(stripe);
    row->addSpacing(8);
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/pin_chat_icon.svg"), 18, 18, accent, this));
    row->addSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    title_ = new QLabel(this);
    applyTextStyle(title_, appTextTheme(title_).bodySmallSemiBold);
    applyTextColor(title_, AppTextColorRole::accent);
    column->addWidget(title_);
    preview_ = new QLabel(this);
    preview_->setTextFormat(Qt::PlainText);
    applyTextStyle(preview_, appTextTheme(preview_).bodySmall);
    applyTextColor(preview_, AppTextColorRole::mutedText);
    // Ignoring the width hint keeps a long message from widening the banner; the label takes the
    // width the layout has left and clips the rest.
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(preview_);
    row->addLayout(column, 1);
    row->addSpacing(8);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("pinnedCountPill"));
    count_->setAttribute(Qt::WA_StyledBackground, true);
    const bool dark = ThemeController::themeOf(this).isDark();
    const QColor pill = dark ? ThemeController::themeOf(this).colorScheme.surfaceContainerHighest()
                             : QColor(0xFFDFE2FF);
    count_->setStyleSheet(QStringLiteral("#pinnedCountPill { background: %1; color: %2; "
                                         "border-radius: 15px; padding: 6px 10px; "
                                         "font-size: 12px; font-weight: bold; }")
                              .arg(pill.name(QColor::HexArgb), accent.name()));
    row->addWidget(count_, 0, Qt::AlignVCenter);
    // The banner has to start hidden here: a first state with no messages and a total of 0 equals
    // the initial fields, so the listener returns without calling `refresh()`.
    setVisible(false);
    container_.listen(
        pinnedMessagesProvider(slug_), this,
        [this](const PinnedMessagesState& state) {
            const PinnedBannerFacts facts = pinnedBannerFactsOf(state);
            // Only the first message and the total matter here.
            if (facts.firstContent == firstContent_ && facts.total == total_) {
                return;
            }
            // Both fields must be stored before `refresh()`, which takes no arguments and reads
            // them.
            firstContent_ = facts.firstContent;
            total_ = facts.total;
            refresh();
        },
        true);
}

QString PinnedMessageBanner::titleText() const {
    return title_->text();
}

QString PinnedMessageBanner::previewText() const {
    return preview_->text();
}

bool PinnedMessageBanner::showsPreview() const {
    // `isHidden()` reflects the label's own flag, so the answer holds even while the banner or its
    // window is not on screen.
    return !preview_->isHidden();
}

QString PinnedMessageBanner::countText() const {
    return count_->text();
}

void PinnedMessageBanner::refresh() {
    if (!firstContent_) {
        setVisible(false);
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.conversationTexts().pinned_message());
    // `simplified()` runs last, so that line breaks and gaps left by removed mentions collapse
    // too: "Hi\n  all " becomes "Hi all". Content of nothing but whitespace ends up empty, which
    // hides the preview while title and count stay.
    const QString plain = stripMentionTokens(deltaToPlainText(*firstContent_)).simplified();
    preview_->setText(plain);
    preview_->setVisible(!plain.isEmpty());
    count_->setText(QString::number(total_) + texts.conversationTexts().pinned_count_suffix());
    setVisible(true);
}

void PinnedMessageBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(appColors(this).subtleBorder, 1));
    // The last pixel row is `height() - 1`: in a 50 px high banner the line lies at y = 49, and y
    // = 50 would fall outside.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void PinnedMessageBanner::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the `rect()` test lets a user cancel by dragging away. An empty `onTap_` is skipped, as
    // calling it would throw. The callback must not delete the banner directly, because the base
    // handler still runs afterwards.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
    }
    QWidget::mouseReleaseEvent(event);
}

void PinnedMessageBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}
