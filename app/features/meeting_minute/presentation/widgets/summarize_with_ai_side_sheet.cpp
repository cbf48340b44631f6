/*
 * Shows one of three stacked pages, chosen from the record notifier's state for the given key,
 * with a footer button that saves. State flows one way: the notifier reports a change, apply()
 * maps it to page, text, footer and button, and presses on Retry or Done go back to the notifier.
 * The sheet stores no copy of that state, so what is visible can be derived again from any single
 * state. A successful save closes the sheet with true, and the function that opened it awaits that
 * result.
 */
#include "features/meeting_minute/presentation/widgets/summarize_with_ai_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/decor/common_divider.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_sheet_route.h"
#include "features/meeting_minute/presentation/widgets/summarize_error_body.h"
#include "features/meeting_minute/presentation/widgets/summarizing_indicator.h"
#include "features/meeting_minute/presentation/widgets/summary_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

// Builds all pages up front, then sets the texts, subscribes and applies the current state, in
// that order: retranslate() and apply() use the widgets without null checks. The container is held
// by reference and must outlive the sheet.
SummarizeWithAiSideSheet::SummarizeWithAiSideSheet(ProviderContainer& container,
                                                   RecordMeetingMinuteSheetKey key, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    setObjectName(QStringLiteral("summarizeWithAiSideSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("summarizeTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(aiColor).name()));
    // Margins by the layout: a style sheet on the label would drop its own.
    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(24, 20, 24, 16);
    titleRow->addWidget(title_);
    layout->addLayout(titleRow);
    layout->addWidget(new CommonDivider(this));

    bodies_ = new QStackedWidget(this);
    // The lambda may capture this because the error body is a descendant of the sheet and is
    // destroyed with it. The notifier is looked up at each click, not stored.
    error_ = new SummarizeErrorBody([this] { notifier().summarize(); }, bodies_);
    bodies_->addWidget(error_);

    loading_ = summaryBorderedBox(QStringLiteral("summarizeLoadingBox"), bodies_);
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->setContentsMargins(16, 16, 16, 16);
    loadingColumn->setSpacing(16);
    loadingColumn->addWidget(new SummarySkeletonBars(8, loading_));
    indicator_ = new SummarizingIndicator(container_.timeSource(), loading_);
    loadingColumn->addWidget(indicator_, 0, Qt::AlignHCenter);
    loadingLabel_ = new QLabel(loading_);
    loadingLabel_->setObjectName(QStringLiteral("summarizeLoadingLabel"));
    loadingLabel_->setAlignment(Qt::AlignCenter);
    applyTextStyle(loadingLabel_, appTextTheme(loadingLabel_).bodyCompactMedium);
    loadingLabel_->setStyleSheet(
        QStringLiteral("color: %1; border: none;").arg(QColor::fromRgba(aiColor).name()));
    loadingColumn->addWidget(loadingLabel_);
    // Takes the spare height below the label, so bars, indicator and label stay at the top of the
    // box.
    loadingColumn->addStretch(1);
    bodies_->addWidget(loading_);

    result_ = summaryBorderedBox(QStringLiteral("summarizeResultBox"), bodies_);
    // Filled by fillSummaryResultBox() with the column inside the scroll area; the stretch added
    // to it keeps a short summary at the top.
    QVBoxLayout* scrolledColumn = nullptr;
    summary_ = fillSummaryResultBox(result_, scrolledColumn);
    scrolledColumn->addStretch(1);
    bodies_->addWidget(result_);
    auto* bodyMargins = new QVBoxLayout();
    bodyMargins->setContentsMargins(24, 24, 24, 24);
    bodyMargins->addWidget(bodies_);
    // Factor 1 gives the pages all spare height, which leaves the footer at the bottom edge.
    layout->addLayout(bodyMargins, 1);

    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("summarizeFooter"));
    auto* actions = new QHBoxLayout(footer_);
    actions->setContentsMargins(24, 0, 24, 20);
    actions->addStretch(1);
    done_ = new CommonButton(QString(), footer_);
    done_->setObjectName(QStringLiteral("summarizeDoneButton"));
    done_->setButtonWidth(140);
    done_->setButtonHeight(44);
    actions->addWidget(done_);
    layout->addWidget(footer_);

    retranslate();
    container_.listen(recordMeetingMinuteNotifierProvider(key_), this,
                      [this](const RecordMeetingMinuteState& state) { apply(state); });
    // Replaces the page the stack starts on: QStackedWidget makes the first page added current,
    // here the error page, even though nothing has failed.
    apply(notifier().state());
}

RecordMeetingMinuteNotifier& SummarizeWithAiSideSheet::notifier() const {
    return container_.read(recordMeetingMinuteNotifierProvider(key_));
}

// Derived from the stack's current page, so it can't disagree with what is shown; any page other
// than error or result counts as loading.
SummarizeWithAiSideSheet::Body SummarizeWithAiSideSheet::body() const {
    QWidget* shown = bodies_->currentWidget();
    if (shown == error_) {
        return Body::error;
    }
    return shown == result_ ? Body::result : Body::loading;
}

// The order of the tests matters. Failure wins over everything, then loading covers both a running
// request and a missing summary, and the result page is what remains. For example, with
// summarizeFailed false, isSummarizing true and a summary present, the loading page shows and the
// text is not passed on yet.
void SummarizeWithAiSideSheet::apply(const RecordMeetingMinuteState& state) {
    QWidget* shown = state.summarizeFailed                   ? static_cast<QWidget*>(error_)
                     : state.isSummarizing || !state.summary ? loading_
                                                             : result_;
    bodies_->setCurrentWidget(shown);
    // A state that changes something else, such as isSaving, leaves the text alone, so the
    // document isn't set again for nothing.
    if (shown == result_ && state.summary && summary_->summary() != *state.summary) {
        summary_->setSummary(*state.summary);
    }
    // The same condition that selects the result page, so footer and result appear and vanish
    // together.
    footer_->setVisible(!state.summarizeFailed && !state.isSummarizing && state.summary);
    done_->setIsLoading(state.isSaving);
    // Without a handler while saving, a second press can't start another save; the handler returns
    // once a state allows finishing and isSaving is false.
    if (state.canFinish() && !state.isSaving) {
        done_->setOnPressed([this] { onDone(); });
    } else {
        done_->clearOnPressed();
    }
}

void SummarizeWithAiSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void SummarizeWithAiSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.meetingMinuteTexts().mm_summarize_with_ai());
    loadingLabel_->setText(texts.meetingMinuteTexts().mm_summarizing_with_ai());
    done_->setText(texts.meetingMinuteTexts().mm_done());
}

// The press handler drops the returned task; a QCoro task starts at once and runs on without its
// handle. The sheet may be destroyed while the save is awaited, so after co_await only the guarded
// pointer is used, not members. If the save returns false, the sheet stays open.
QCoro::Task<void> SummarizeWithAiSideSheet::onDone() {
    QPointer<SummarizeWithAiSideSheet> self(this);
    QCoro::Task<bool> saving = notifier().save();
    const bool saved = co_await saving;
    if (saved && self) {
        closeMeetingMinuteSheet(self, true);
    }
}

// Completes when the sheet's result arrives. If sheetResult() finds no bool in it, the caller gets
// false, the same as for a flow that wasn't saved.
QCoro::Task<bool> showSummarizeWithAiSheet(RecordMeetingMinuteSheetKey key, QWidget* context,
                                           ProviderContainer& container) {
    auto* sheet = new SummarizeWithAiSideSheet(container, std::move(key));
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(context, sheet, meetingMinuteSheetWidth(context));
    const QVariant result = co_await showing;
    co_return sheetResult<bool>(result).value_or(false);
}
