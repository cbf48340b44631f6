/*
 * Shows the AI summary of all members' notes in a side sheet, with a gradient button that opens
 * it. The sheet holds three stacked bodies, for waiting, result and failure, and apply picks one
 * by the phase in the notifier's state. A footer with a pulsing dot and the save button appears
 * with the result. Once a state says that the summary is saved, the sheet closes with true, and
 * showSummarizeAllNotesSheet passes that on to its caller. Small helpers wrap the member chips
 * into rows and drive the dot from the container's time source.
 */
#include "features/meeting_minute/presentation/widgets/summarize_all_notes_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/mention/mention_chip.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_sheet_route.h"
#include "features/meeting_minute/presentation/widgets/summarize_error_body.h"
#include "features/meeting_minute/presentation/widgets/summarizing_indicator.h"
#include "features/meeting_minute/presentation/widgets/summary_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Lays its children out in rows, wrapping, 6 px apart both ways.
class ChipWrap : public QWidget {
public:
    explicit ChipWrap(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(QWidget* chip) {
        chip->setParent(this);
        chips_.push_back(chip);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // The height is worked out for at least 200 px, so a widget that is still narrow before its
    // first layout does not ask for nearly one row per chip.
    QSize sizeHint() const override { return {width(), heightForWidth(std::max(width(), 200))}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // One pass serves both measuring and moving, so the reported height and the real positions
    // cannot drift apart. Example: width 200 and chips 90, 90 and 60 wide, each 24 high. The
    // second starts at 96 and ends at 186, so it fits; the third would start at 192 and end at
    // 252, so it wraps to y = 30. The result is 30 + 24 = 54.
    int place(int width, bool move) const {
        static constexpr int gap = 6;
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget* chip : chips_) {
            const QSize size = chip->sizeHint();
            // The x > 0 test keeps a chip wider than the whole row on the row it starts, instead
            // of leaving an empty row above it.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            if (move) {
                chip->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + gap;
            rowHeight = std::max(rowHeight, size.height());
        }
        // Without chips the height is 0; otherwise it is the top of the last row plus its tallest
        // chip, with no gap below.
        return chips_.empty() ? 0 : y + rowHeight;
    }

    std::vector<QWidget*> chips_;
};

} // namespace

SummaryStreamingDot::SummaryStreamingDot(TimeSource& time, QWidget* parent)
    : QWidget(parent), time_(time) {
    setFixedSize(8, 8);
}

SummaryStreamingDot::~SummaryStreamingDot() {
    // Cancels the periodic call, whose lambda uses this widget.
    stop();
}

// A triangle wave between 0.3 and 1.0 that takes swingMs each way. At the start t is 0 and the
// opacity 0.3; after one swing it is 1.0; after one and a half swings t is 0.5 and the opacity
// 0.65. Without a running timer the dot is fully opaque.
qreal SummaryStreamingDot::opacity() const {
    if (!frames_) {
        return 1.0;
    }
    const std::int64_t elapsed = (time_.elapsedMs() - startedMs_) % (2 * swingMs);
    const double t =
        elapsed < swingMs ? double(elapsed) / swingMs : double(2 * swingMs - elapsed) / swingMs;
    return 0.3 + 0.7 * t;
}

void SummaryStreamingDot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A frames_ of 0 means that no timer runs. The check prevents a second timer, whose id would
    // overwrite the first and leave that one impossible to cancel.
    if (!frames_) {
        startedMs_ = time_.elapsedMs();
        // About 30 repaints a second. The tick only asks for a repaint; the opacity comes from the
        // elapsed time, so late ticks do not slow the pulse.
        frames_ = time_.periodic(33, this, [this] { update(); });
    }
}

void SummaryStreamingDot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden dot costs no timer, and apply hides it when streaming ends. The next show starts
    // the pulse from its faint end.
    stop();
}

// May be called twice in a row, as hiding and then destroying the dot does; the reset to 0 turns
// the second call into nothing.
void SummaryStreamingDot::stop() {
    if (frames_) {
        time_.cancel(frames_);
        frames_ = 0;
    }
}

void SummaryStreamingDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(opacity());
    painter.setBrush(QColor::fromRgba(SummarizeAllNotesSideSheet::aiColor));
    painter.drawEllipse(rect());
}

SummarizeAllNotesSideSheet::SummarizeAllNotesSideSheet(ProviderContainer& container,
                                                       QString minuteId,
                                                       QList<MeetingMinuteMember> members,
                                                       QWidget* parent)
    : QWidget(parent), container_(container), minuteId_(std::move(minuteId)) {
    setObjectName(QStringLiteral("summarizeAllNotesSideSheet"));
    const QColor ai = QColor::fromRgba(aiColor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(24, 20, 16, 16);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("summarizeAllTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(ai.name()));
    header->addWidget(title_, 1);
    // Without a parent the active window decides.
    if (!ScreenSizeUtil::isDesktopSize(parent)) {
        // The close button is created only below desktop size, so close_ must be checked before
        // use elsewhere.
        close_ = new QPushButton(this);
        close_->setObjectName(QStringLiteral("summarizeAllClose"));
        close_->setFlat(true);
        close_->setCursor(Qt::PointingHandCursor);
        close_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"),
                                                {20, 20}, devicePixelRatioF())));
        close_->setIconSize({20, 20});
        connect(close_, &QPushButton::clicked, this, [this] { closeMeetingMinuteSheet(this); });
        header->addWidget(close_);
    }
    layout->addLayout(header);
    layout->addWidget(new CommonDivider(this));

    // The order in which the bodies are added is fixed: apply turns the phase's number into an
    // index, and body() maps 1 to ready and 2 to failed. Inserting a body in between would show
    // the wrong one.
    bodies_ = new QStackedWidget(this);

    auto* loadingScroll = new QScrollArea(bodies_);
    loadingScroll->setWidgetResizable(true);
    loadingScroll->setFrameShape(QFrame::NoFrame);
    loadingScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    loading_ = new QWidget(loadingScroll);
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->setContentsMargins(24, 24, 24, 24);
    loadingColumn->setSpacing(16);
    intro_ = new QLabel(loading_);
    intro_->setObjectName(QStringLiteral("summarizeAllIntro"));
    intro_->setWordWrap(true);
    applyTextStyle(intro_, appTextTheme(intro_).bodyMedium);
    loadingColumn->addWidget(intro_);
    // Without members no wrap is added, so the column does not spend its 16 px spacing on an empty
    // row.
    if (!members.isEmpty()) {
        auto* wrap = new ChipWrap(loading_);
        const std::shared_ptr<ImageCache> images = container_.read(imageCacheProvider);
        for (const MeetingMinuteMember& member : members) {
            auto* chip = new MentionChip(images, member.name, member.profile, false);
            chips_.push_back(chip);
            wrap->add(chip);
        }
        loadingColumn->addWidget(wrap);
    }
    loadingColumn->addWidget(new SummarySkeletonBars(12, loading_));
    indicator_ = new SummarizingIndicator(container_.timeSource(), loading_);
    loadingColumn->addWidget(indicator_, 0, Qt::AlignHCenter);
    loadingLabel_ = new QLabel(loading_);
    loadingLabel_->setObjectName(QStringLiteral("summarizeAllLoadingLabel"));
    loadingLabel_->setAlignment(Qt::AlignCenter);
    applyTextStyle(loadingLabel_, appTextTheme(loadingLabel_).bodyCompactMedium);
    loadingLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(ai.name()));
    loadingColumn->addWidget(loadingLabel_);
    loadingColumn->addStretch(1);
    loadingScroll->setWidget(loading_);
    bodies_->addWidget(loadingScroll);

    auto* resultHolder = new QWidget(bodies_);
    auto* resultMargins = new QVBoxLayout(resultHolder);
    resultMargins->setContentsMargins(24, 24, 24, 16);
    result_ = summaryBorderedBox(QStringLiteral("summarizeAllResultBox"), resultHolder);
    QVBoxLayout* scrolledColumn = nullptr;
    // Also sets scrolledColumn, the layout inside the box's scrolled area, which the lines below
    // use.
    summary_ = fillSummaryResultBox(result_, scrolledColumn);
    // Shares its parent with the summary view, so the two can stand in the same column; apply
    // shows one of them at a time.
    empty_ = new QLabel(summary_->parentWidget());
    empty_->setObjectName(QStringLiteral("summarizeAllEmpty"));
    empty_->setWordWrap(true);
    applyTextStyle(empty_, appTextTheme(empty_).bodyMedium);
    scrolledColumn->addWidget(empty_);
    scrolledColumn->addStretch(1);
    resultMargins->addWidget(result_);
    bodies_->addWidget(resultHolder);

    // The error body's action starts the summary again; the states that follow move the stack to
    // the right body.
    error_ = new SummarizeErrorBody([this] { notifier().summarize(); }, bodies_);
    bodies_->addWidget(error_);
    layout->addWidget(bodies_, 1);

    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("summarizeAllFooter"));
    auto* actions = new QHBoxLayout(footer_);
    actions->setContentsMargins(24, 0, 24, 20);
    actions->setSpacing(8);
    dot_ = new SummaryStreamingDot(container_.timeSource(), footer_);
    actions->addWidget(dot_);
    streamingLabel_ = new QLabel(footer_);
    streamingLabel_->setObjectName(QStringLiteral("summarizeAllStreamingLabel"));
    applyTextStyle(streamingLabel_, appTextTheme(streamingLabel_).bodyCompact);
    streamingLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(ai.name()));
    // With an ignored width hint, a long translation is cut off instead of widening the footer or
    // squeezing the save button.
    streamingLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    actions->addWidget(streamingLabel_, 1);
    save_ = new CommonButton(QString(), footer_);
    save_->setObjectName(QStringLiteral("summarizeAllSaveButton"));
    save_->setButtonWidth(140);
    save_->setButtonHeight(44);
    actions->addWidget(save_);
    layout->addWidget(footer_);

    // Texts first, then the subscription, then the current state by hand, so a summary that is
    // already running or done shows at once.
    retranslate();
    container_.listen(summarizeAllNotesNotifierProvider(minuteId_), this,
                      [this](const SummarizeAllNotesState& state) { apply(state); });
    apply(notifier().state());
}

SummarizeAllNotesSideSheet::~SummarizeAllNotesSideSheet() = default;

SummarizeAllNotesNotifier& SummarizeAllNotesSideSheet::notifier() const {
    return container_.read(summarizeAllNotesNotifierProvider(minuteId_));
}

// Read back from the stack, so it tells which body is on screen. Index 0 and any other value count
// as summarizing.
SummarizeAllNotesSideSheet::Body SummarizeAllNotesSideSheet::body() const {
    switch (bodies_->currentIndex()) {
    case 1:
        return Body::ready;
    case 2:
        return Body::failed;
    default:
        return Body::summarizing;
    }
}

// Safe to repeat with the same state: visibility and handlers are set again, while the toasts and
// the closing depend on what was already shown.
void SummarizeAllNotesSideSheet::apply(const SummarizeAllNotesState& state) {
    bodies_->setCurrentIndex(static_cast<int>(state.phase));
    const bool ready = state.phase == SummarizePhase::ready;
    if (ready) {
        // Whitespace alone counts as no summary, so " \n" shows the empty text and not a blank
        // box.
        const bool blank = state.summary.trimmed().isEmpty();
        summary_->setVisible(!blank);
        empty_->setVisible(blank);
        // The view is given new text only when it differs, so a state that changes just a flag,
        // such as isSaving, does not set the summary again.
        if (!blank && summary_->summary() != state.summary) {
            summary_->setSummary(state.summary);
        }
    }
    footer_->setVisible(ready);
    // The dot and its label show only while text is still arriving; the footer itself stays for
    // the save button.
    dot_->setVisible(ready && state.isStreaming);
    streamingLabel_->setVisible(ready && state.isStreaming);
    save_->setIsLoading(state.isSaving);
    // Without a handler the button cannot start a save, so a save that is running is not started
    // twice.
    if (state.canSave() && !state.isSaving) {
        save_->setOnPressed([this] { notifier().save(); });
    } else {
        save_->clearOnPressed();
    }

    // The same error in later states shows no second toast, and a state without one clears the
    // memory, so a repeated failure after a retry is reported again.
    if (state.error != shownError_) {
        shownError_ = state.error;
        if (state.error && !state.error->isEmpty()) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *state.error),
                           AppToast::Options{.isError = true});
        }
    }
    // Later states can still carry saved while the sheet is closing; closing_ keeps the toast and
    // the close call to one each.
    if (state.saved && !closing_) {
        closing_ = true;
        AppToast::show(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_summary_saved(),
                       AppToast::Options{.isSuccess = true});
        // The true becomes the sheet's result, which showSummarizeAllNotesSheet returns to its
        // caller.
        closeMeetingMinuteSheet(this, true);
    }
}

void SummarizeAllNotesSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void SummarizeAllNotesSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.meetingMinuteTexts().mm_summarize_with_ai());
    intro_->setText(texts.meetingMinuteTexts().mm_summarize_all_members_intro());
    loadingLabel_->setText(texts.meetingMinuteTexts().mm_summarizing_with_ai());
    empty_->setText(texts.meetingMinuteTexts().mm_no_summary_yet());
    streamingLabel_->setText(texts.meetingMinuteTexts().mm_summarizing_with_ai());
    save_->setText(texts.meetingMinuteTexts().mm_save());
}

// Completes when the sheet closes: true after a save, false when it was closed without a bool
// result, for instance by dismissing it.
QCoro::Task<bool> showSummarizeAllNotesSheet(QWidget* context, ProviderContainer& container,
                                             QList<MeetingMinuteMember> members, QString minuteId) {
    auto* sheet =
        new SummarizeAllNotesSideSheet(container, std::move(minuteId), std::move(members));
    // On a desktop size the sheet takes the usual sheet width; on smaller screens it covers the
    // full width, which is also the case where it has its own close button.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? meetingMinuteSheetWidth(context)
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
    const QVariant result = co_await showing;
    co_return sheetResult<bool>(result).value_or(false);
}

// The id and the members are taken from the minute at construction and no method here updates
// them, so a minute whose members changed needs a new button.
AiGenerateAllNoteButton::AiGenerateAllNoteButton(ProviderContainer& container,
                                                 const MeetingMinute& minute, bool fullWidth,
                                                 QWidget* parent)
    : QAbstractButton(parent), container_(container), minuteId_(minute.id),
      members_(minute.members), fullWidth_(fullWidth) {
    setObjectName(QStringLiteral("aiGenerateAllNoteButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(buttonHeight);
    if (fullWidth_) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(fixedWidth);
    }
    applyTextStyle(this, appTextTheme(this).subtitle);
    setText(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_ai_generate_all_note());
    connect(this, &QAbstractButton::clicked, this, [this] { open(); });
}

AiGenerateAllNoteButton::~AiGenerateAllNoteButton() = default;

QSize AiGenerateAllNoteButton::sizeHint() const {
    // With fullWidth_ the 320 is only a starting wish, as the expanding policy lets the layout
    // stretch the button.
    return {fullWidth_ ? 320 : fixedWidth, buttonHeight};
}

void AiGenerateAllNoteButton::open() {
    // The task is dropped: the sheet runs on by itself, and this button does not use whether a
    // summary was saved.
    showSummarizeAllNotesSheet(this, container_, members_, minuteId_);
}

void AiGenerateAllNoteButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setText(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_ai_generate_all_note());
    }
}

// Draws the whole button by hand: shadow, gradient body, pressed shade, then text and icon. The
// body ends 4 px above the widget's bottom edge, 1 from box and 3 from the adjustment below, which
// leaves a strip where the shadow shows.
void AiGenerateAllNoteButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -1);
    // A soft shadow: black at 12 %, 4 px down.
    painter.setPen(Qt::NoPen);
    // Three overlapping layers, drawn from the lowest up: alpha 30 at 4 px down, 20 at 3 px and 10
    // at 2 px. They must come before the body, which covers their upper part.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 10 * i));
        painter.drawRoundedRect(box.translated(0, 1.0 + i).adjusted(1, 0, -1, 0), 8, 8);
    }
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, QColor::fromRgba(0xFF1D2AA6));
    gradient.setColorAt(1, QColor::fromRgba(0xFF7B00E6));
    painter.setBrush(gradient);
    painter.drawRoundedRect(box.adjusted(0, 0, 0, -3), 8, 8);
    // A thin black layer over the same shape darkens the body while the button is held down. It is
    // drawn before the text, which therefore stays pure white.
    if (isDown()) {
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawRoundedRect(box.adjusted(0, 0, 0, -3), 8, 8);
    }
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int iconSide = 18;
    // Text, an 8 px gap and the icon are centred as one block. With a 320 px wide button and 120
    // px of text, total is 146, so the text starts at 87 and the icon at 215; the icon ends at
    // 233, which leaves 87 px on the right as well.
    const int total = textWidth + 8 + iconSide;
    const QRectF content = box.adjusted(0, 0, 0, -3);
    const double left = content.left() + (content.width() - total) / 2.0;
    painter.setPen(Qt::white);
    painter.setFont(font());
    // The extra pixel gives room for the rounding of the measured width, so the last letter is not
    // cut off.
    painter.drawText(QRectF(left, content.top(), textWidth + 1, content.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    // Rendered for the screen's pixel ratio, so the icon stays sharp on high-density displays.
    painter.drawPixmap(QPointF(left + textWidth + 8, content.center().y() - iconSide / 2.0),
                       SvgPixmap::render(QStringLiteral("assets/svgs/ai_generate_icon.svg"),
                                         {iconSide, iconSide}, devicePixelRatioF(), Qt::white));
}
