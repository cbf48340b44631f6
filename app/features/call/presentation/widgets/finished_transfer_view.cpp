/*
 * Builds the page left after a transfer and keeps its texts in step with the language. The
 * constructor lays out a card with mode, route and status line, then a success banner and an
 * embedded dial pad, all inside one scroll area. The status line and banner start empty, and
 * retranslate() fills them from the stored copy of the finished transfer. It runs once at the end
 * of construction and again on a language change, so nothing but texts is replaced.
 */
#include "features/call/presentation/widgets/finished_transfer_view.h"

#include "features/call/presentation/widgets/dial_pad.h"
#include "features/call/presentation/widgets/transfer_controls.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

FinishedTransferView::FinishedTransferView(ProviderContainer& container,
                                           const FinishedTransfer& finished, QWidget* parent)
    : QWidget(parent), finished_(finished), mode_(new QLabel) {
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* shell = new TransferCardShell;
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    styleTransferText(mode_, 12, 500, TransferTone::accent);
    mode_->setWordWrap(true);
    head->addWidget(mode_, 1);
    route_ =
        new TransferRoute(container, finished_.displayName(), finished_.target.displayName(), 40);
    head->addWidget(route_);
    shell->column()->addLayout(head);
    shell->column()->addSpacing(10);
    status_ = new TransferStatusLine({{}, appColors(this).mutedText, {}, TransferTone::muted, 12});
    // The dot colour is handed over as a plain value, so a theme change has to set it again. With
    // status_ as the context, the connection ends when that widget goes.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, status_,
            [this] { status_->setDotColor(appColors(this).mutedText); });
    shell->column()->addWidget(status_);
    column->addWidget(shell);
    column->addSpacing(12);
    banner_ = new TransferSuccessBanner({}, {});
    column->addWidget(banner_);
    column->addSpacing(20);
    DialPad::Settings settings;
    // The pad sits inside this page's scroll area, so it must not bring a second one of its own.
    settings.embedded = true;
    pad_ = new DialPad(container, settings);
    column->addWidget(pad_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    QScrollArea* scroll = makeTransferScroll(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Must come after mode_, status_ and banner_ exist, because it uses all three without a null
    // check.
    retranslate();
}

void FinishedTransferView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    mode_->setText(CallTransferModeApi::localizedTitle(finished_.mode, texts));
    status_->setTexts(
        texts.callTexts().transfer_my_line_disconnected(),
        fillTransferText(texts.callTexts().transfer_completed_duration(),
                         {{QStringLiteral("{duration}"), formatMsDuration(finished_.duration)}}));
    // Blind mode gets the "started" wording; any other mode gets the "completed" one.
    banner_->setTexts(
        finished_.mode == CallTransferMode::blind ? texts.callTexts().transfer_direct_started()
                                                  : texts.callTexts().transfer_completed(),
        fillTransferText(texts.callTexts().transfer_finished_text(),
                         {{QStringLiteral("{caller}"), finished_.displayName()},
                          {QStringLiteral("{recipient}"), finished_.target.displayName()}}));
}

void FinishedTransferView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
