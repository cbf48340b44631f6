/*
 * Shows the selected meeting minute with its title, date and three tabs: key notes, transcript and
 * summary. The panel listens to the selection and either refreshes its one loaded-detail widget,
 * when the id is unchanged, or replaces it. That widget listens to the minute's detail, the
 * current tab, the session and the owner flag; a change in one of them ends in rebuildBody, which
 * hands the detail to the async body with buildTab as its builder. The current tab is shared
 * through a provider: the panel sets it for a new selection, a pill sets it on a click.
 * Translations come back through a provider too, matched to their text by a key made from the
 * minute's id.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_detail_panel.h"

#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "common_widget/views/async_value_widget.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/meeting_minute/domain/entities/meeting_minute_not_found_exception.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/summarize_all_notes_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_audio_player.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_draft_list_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_text_edit_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_list.h"
#include "features/meeting_minute/presentation/widgets/summarize_all_notes_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/summary_view.h"
#include "features/meeting_minute/presentation/widgets/transcript_paragraphs.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_toggle.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace names = meeting_minute_detail_names;

// autoDispose lets the value go once nobody listens, which is why the panel holds a listener with
// an empty body.
const NotifierProvider<ValueNotifier<MeetingMinuteDetailTab>>
    meetingMinuteDetailTabProvider({.name = "meetingMinuteDetailTab", .autoDispose = true});

// Goes by the flag of the selected list entry, since the detail may not have loaded yet. buildTab
// tests the loaded summary text instead, so the summary tab chosen here can still turn out to show
// its empty state.
MeetingMinuteDetailTab tabForNewSelection(const MeetingMinute& minute) {
    return minute.hasSummary ? MeetingMinuteDetailTab::summary : MeetingMinuteDetailTab::keyNote;
}

namespace {

// What a pill needs apart from its label, which depends on the language and comes from
// detailTabLabel.
struct DetailTabLook {
    MeetingMinuteDetailTab tab;
    const char* icon;
    // ARGB, used for both the icon's tint and the label.
    QRgb color;
};

// The rows must stay in the order of the enum's values, starting at 0. The pills are created in
// this order, then looked up with int(tab) and labelled by casting the index back to a tab; a row
// out of place would give a pill another tab's label and mark.
constexpr DetailTabLook kDetailTabLooks[] = {
    {MeetingMinuteDetailTab::keyNote, "assets/svgs/meeting_minute_key_note_tab.svg", 0xFF5D12F7},
    {MeetingMinuteDetailTab::transcript, "assets/svgs/meeting_minute_transcript_tab.svg",
     0xFF1447E6},
    {MeetingMinuteDetailTab::summary, "assets/svgs/meeting_minute_summary_tab.svg", 0xFF7008E7},
};

// The switch has no default case, so a compiler that warns about unhandled enumerators points here
// when a tab is added.
QString detailTabLabel(const AppLocalizations& texts, MeetingMinuteDetailTab tab) {
    switch (tab) {
    case MeetingMinuteDetailTab::keyNote:
        return texts.meetingMinuteTexts().mm_tab_key_note();
    case MeetingMinuteDetailTab::transcript:
        return texts.meetingMinuteTexts().mm_tab_transcript();
    case MeetingMinuteDetailTab::summary:
        return texts.meetingMinuteTexts().mm_tab_summary();
    }
    return {};
}

// One tab of the bar: its icon and label in the tab's colour, underlined in the accent
// colour while current.
class DetailTabPill : public QAbstractButton {
public:
    DetailTabPill(const DetailTabLook& look, QWidget* parent)
        : QAbstractButton(parent), look_(look) {
        // Before setCheckable: its change event makes Qt keep the description it has then.
        installMeetingMinuteTabsAccessible();
        setCursor(Qt::PointingHandCursor);
        // There is no button group and no auto-exclusion, so Qt flips the mark on every click,
        // also from on to off. Keeping exactly one pill marked is left to
        // MeetingMinuteLoadedDetail.
        setCheckable(true);
        QFont font = withTextStyle(this->font(), appTextTheme(this).bodySmallSemiBold);
        // Kept on the widget so that sizeHint measures with the same font that paintEvent draws
        // with.
        setFont(font);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Left margin, icon, gap, text and right margin: a 50 px label gives 12 + 16 + 6 + 50 + 12
        // = 96. paintEvent repeats the first three numbers, so change them together.
        return {12 + 16 + 6 + metrics.horizontalAdvance(text()) + 12, 36};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = QColor::fromRgba(look_.color);
        // Centred vertically: at height 36 the icon starts at (36 - 16) / 2 = 10. Dividing by 2.0
        // keeps the half pixel of an odd height.
        const QRectF icon(12, (height() - 16) / 2.0, 16, 16);
        painter.drawPixmap(icon.topLeft(), SvgPixmap::render(QLatin1String(look_.icon), {16, 16},
                                                             devicePixelRatioF(), color));
        painter.setPen(color);
        painter.setFont(font());
        // For a QRectF, right() is x plus width, here 12 + 16 = 28, so the text starts at 34 and
        // may run to the pill's right edge.
        painter.drawText(QRectF(icon.right() + 6, 0, width() - icon.right() - 6, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
        if (isChecked()) {
            painter.fillRect(QRectF(0, height() - 2, width(), 2), appColors(this).accent);
        }
    }

private:
    DetailTabLook look_;
};

// Builds a centred column of tinted circle, title, optional subtitle and optional widget. The view
// comes back without a parent, so the caller has to place it; `below` may be null, and otherwise
// becomes the view's child when the layout takes it.
QWidget* detailEmptyState(const QString& name, QRgb tint, const QString& iconPath, int iconSide,
                          const QString& title, int titleSize, const QString& subtitle,
                          QWidget* below) {
    auto* view = new QWidget;
    view->setObjectName(name);
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    auto* circle = new QLabel(view);
    circle->setFixedSize(64, 64);
    // The circle's fill is the icon's own tint at 12 % opacity. HexArgb is needed to carry that
    // alpha into the style sheet, because the default colour name leaves it out. The radius of 32
    // px is half the label's side, which makes it round.
    QColor wash = QColor::fromRgba(tint);
    wash.setAlphaF(0.12);
    circle->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 32px;").arg(wash.name(QColor::HexArgb)));
    circle->setAlignment(Qt::AlignCenter);
    // The view is in no window yet, so the pixmap uses the application's ratio, which Qt defines
    // as the highest among the screens.
    circle->setPixmap(SvgPixmap::render(iconPath, {iconSide, iconSide}, qApp->devicePixelRatio(),
                                        QColor::fromRgba(tint)));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    auto* titleLabel = new QLabel(title, view);
    titleLabel->setObjectName(QStringLiteral("emptyStateTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    AppFonts::apply(*titleLabel, titleSize, QFont::DemiBold);
    column->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(subtitle, view);
        sub->setAlignment(Qt::AlignCenter);
        sub->setWordWrap(true);
        sub->setMaximumWidth(320);
        applyTextStyle(sub, appTextTheme(sub).bodyCompact);
        column->addWidget(sub, 0, Qt::AlignHCenter);
    }
    if (below) {
        column->addSpacing(8);
        column->addWidget(below, 0, Qt::AlignHCenter);
    }
    return view;
}

// Blank text leaves the clipboard as it was and shows no toast. Other text is copied as stored,
// with its outer spaces and line breaks.
void copyStoredText(QWidget* context, const QString& text) {
    if (text.trimmed().isEmpty()) {
        return;
    }
    QApplication::clipboard()->setText(text);
    AppToast::show(AppLocalizations::orEnglish(context).copied());
}

using MeetingTextMenu = CommonPopupMenuButton<MeetingTextMenuAction>;

// The edit entry is present only with canEdit; translate and copy are there for every viewer. The
// labels are read once, when the menu is made, so a change of language relies on the tab being
// built again.
MeetingTextMenu* meetingTextMenu(const QString& name, bool canEdit,
                                 std::function<void(MeetingTextMenuAction)> onSelected,
                                 QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    QList<CommonPopupMenuEntry<MeetingTextMenuAction>> entries;
    if (canEdit) {
        entries.push_back({MeetingTextMenuAction::edit, texts.meetingMinuteTexts().mm_menu_edit(),
                           QStringLiteral("assets/svgs/edit.svg")});
    }
    entries.push_back({MeetingTextMenuAction::translate,
                       texts.meetingMinuteTexts().mm_menu_translate(),
                       QStringLiteral("assets/svgs/translate_icon.svg")});
    entries.push_back({MeetingTextMenuAction::copy, texts.meetingMinuteTexts().mm_menu_copy(),
                       QStringLiteral("assets/svgs/copy_icon.svg")});
    auto* menu = new MeetingTextMenu(entries, std::move(onSelected), 8, parent);
    menu->setObjectName(name);
    menu->setAccessibleName(texts.message_more_actions());
    return menu;
}

// A stored text with its actions and translation: the box's top row holds the toggle (while
// a translation exists) and the menu.
class TranslatableTextBox : public QFrame {
public:
    // Call addMenu and addText first and follow last, since follow may push the first text into
    // the added widget at once. The key picks this text's entry out of the translation state, and
    // `stored` is the original that goes with it.
    TranslatableTextBox(ProviderContainer& container, const QString& boxName, QString key,
                        QString stored, QWidget* parent)
        : QFrame(parent), container_(container), key_(std::move(key)), stored_(std::move(stored)) {
        setObjectName(boxName);
        // The selector names this one box. A rule without it would also draw the border around
        // child frames and labels, so the object name has to be set to the same value.
        setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 5px; }")
                          .arg(boxName, appColors(parent).fieldBorder.name()));
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(12, 6, 6, 12);
        column_->setSpacing(4);
        top_ = new QHBoxLayout();
        top_->setSpacing(8);
        // The click only changes the shared state; the toggle's look and the text follow when the
        // listener calls apply.
        toggle_ = new TranslateToggle(
            false, [this] { container_.read(textTranslationProvider).toggleOriginal(key_); }, this);
        top_->addWidget(toggle_, 0, Qt::AlignLeft | Qt::AlignVCenter);
        top_->addStretch(1);
        column_->addLayout(top_);
    }

    void addMenu(QWidget* menu) { top_->addWidget(menu, 0, Qt::AlignRight); }
    void addText(QWidget* text, int stretch) {
        auto* inner = new QVBoxLayout();
        // With the box's own right margin of 6 this gives the text 12 px on both sides, while the
        // menu in the top row sits 6 px from the edge.
        inner->setContentsMargins(0, 0, 6, 0);
        inner->addWidget(text, stretch);
        column_->addLayout(inner, stretch);
    }
    // Follows the translation service; `show` gets the text to display.
    void follow(std::function<void(const QString&)> show) {
        // Must be stored before the first apply, which may call it; calling an empty std::function
        // throws.
        show_ = std::move(show);
        container_.listen(textTranslationProvider, this,
                          [this](const TextTranslationState& state) { apply(state); });
        // Puts up the text for the present state; the listener above serves later changes.
        apply(container_.read(textTranslationProvider).state());
    }
    TranslateToggle* toggle() const { return toggle_; }

private:
    // Runs on changes to the whole translation state, including those for other keys, and
    // meetingTextDisplay picks out what concerns this text.
    void apply(const TextTranslationState& state) {
        const MeetingTextDisplay display = meetingTextDisplay(state, key_, stored_);
        toggle_->setVisible(display.hasTranslation);
        toggle_->setShowingSource(display.showingSource);
        // Passes on real changes only, so another text's translation doesn't make this one lay out
        // again. shown_ starts empty, so an empty first text makes no call and the widget keeps
        // its initial content.
        if (display.text != shown_) {
            shown_ = display.text;
            show_(shown_);
        }
    }

    ProviderContainer& container_;
    QString key_;
    QString stored_;
    QString shown_;
    QVBoxLayout* column_;
    QHBoxLayout* top_;
    TranslateToggle* toggle_;
    std::function<void(const QString&)> show_;
};

// Stacks the audio player over the transcript box. Either part may be absent; with neither, the
// tab is blank. The returned widget has no parent yet.
QWidget* buildTranscriptTab(ProviderContainer& container, const MeetingMinute& minute, bool canEdit,
                            QWidget* context) {
    auto* tab = new QWidget;
    tab->setObjectName(QLatin1String(names::transcriptTab));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);
    // A transcript of nothing but white space counts as none.
    const bool hasTranscript = !minute.transcript.trimmed().isEmpty();
    if (minute.hasRecording) {
        column->addWidget(new MeetingMinuteAudioPlayer(container, minute.id, minute.recordingUrls,
                                                       minute.recordingDuration, tab));
        // The gap separates the player from the box, so it is made only when both are present.
        if (hasTranscript) {
            auto* gap = new QWidget(tab);
            gap->setObjectName(QLatin1String(names::recordingGap));
            gap->setFixedHeight(18);
            column->addWidget(gap);
        }
    }
    if (hasTranscript) {
        const QString key = transcriptTranslationKey(minute.id);
        auto* box = new TranslatableTextBox(container, QLatin1String(names::transcriptBox), key,
                                            minute.transcript, tab);
        // A menu action can outlive the tab, which is replaced on rebuilds; the pointer then turns
        // null and the action does nothing. The minute is captured by value, so the action works
        // on the text this tab was built with.
        QPointer<QWidget> anchor(tab);
        box->addMenu(meetingTextMenu(
            QLatin1String(names::transcriptMenu), canEdit,
            [&container, minute, anchor](MeetingTextMenuAction action) {
                if (!anchor) {
                    return;
                }
                switch (action) {
                case MeetingTextMenuAction::edit:
                    showEditTranscriptSheet(anchor, container, minute.transcript, minute.id,
                                            qint64(minute.recordingDuration.count()));
                    return;
                case MeetingTextMenuAction::translate:
                    // Must be the same key that the box was given above: the translation reaches
                    // the box only through the provider's state, looked up by that key.
                    translateMeetingText(anchor, container, transcriptTranslationKey(minute.id),
                                         minute.transcript);
                    return;
                case MeetingTextMenuAction::copy:
                    // Copies the stored transcript even while the box displays its translation.
                    copyStoredText(anchor, minute.transcript);
                    return;
                }
            },
            box));
        auto* paragraphs = new TranscriptParagraphs(QString(), 14, 1.6, box);
        box->addText(paragraphs, 1);
        box->follow([paragraphs](const QString& text) { paragraphs->setTranscript(text); });
        column->addWidget(box, 1);
    } else {
        // Without a box to take up the height, the stretch holds the player at the top.
        column->addStretch(1);
    }
    Q_UNUSED(context);
    return tab;
}

// buildTab calls this only for a summary that isn't blank. Unlike the transcript tab, the whole
// tab scrolls as one.
QWidget* buildSummaryTab(ProviderContainer& container, const MeetingMinute& minute, bool canEdit) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QLatin1String(names::summaryTab));
    // The content takes the viewport's width, so the summary wraps to it and needs no horizontal
    // bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(5, 5, 5, 5);
    auto* box =
        new TranslatableTextBox(container, QStringLiteral("summaryBox"),
                                summaryTranslationKey(minute.id), minute.aiSummary, content);
    // Guards the menu's actions as in the transcript tab: once the content is gone they do
    // nothing.
    QPointer<QWidget> anchor(content);
    box->addMenu(meetingTextMenu(
        QLatin1String(names::summaryMenu), canEdit,
        [&container, minute, anchor](MeetingTextMenuAction action) {
            if (!anchor) {
                return;
            }
            switch (action) {
            case MeetingTextMenuAction::edit:
                showEditSummarySheet(anchor, container, minute.aiSummary, minute.id);
                return;
            case MeetingTextMenuAction::translate:
                translateMeetingText(anchor, container, summaryTranslationKey(minute.id),
                                     minute.aiSummary);
                return;
            case MeetingTextMenuAction::copy:
                copyStoredText(anchor, minute.aiSummary);
                return;
            }
        },
        box));
    auto* view = new SummaryView(box);
    box->addText(view, 0);
    box->follow([view](const QString& text) { view->setSummary(text); });
    column->addWidget(box);
    // Keeps a short summary's box at its natural height at the top, where the transcript's box
    // fills its tab.
    column->addStretch(1);
    // Done last because a scroll area expects the widget's layout to be in place by then; the area
    // takes ownership of the content.
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// Uses no layout: the list covers the whole tab and the button lies over it as a sibling, both
// positioned in resizeEvent.
MeetingMinuteKeyNoteTab::MeetingMinuteKeyNoteTab(ProviderContainer& container,
                                                 const MeetingMinute& minute, bool canGenerate,
                                                 bool desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop) {
    setObjectName(QLatin1String(names::keyNoteTab));
    list_ = new MemberKeyNoteList(container, this);
    // The button floats over the list's end, which keeps room for it.
    const int bottomInset = 0;
    if (canGenerate) {
        // 60 + 0 + 16 = 76 px, so the last card can be scrolled clear of the button. placeButton
        // has its own copy of the inset and the 16 and takes the height from buttonHeight; check
        // this sum when one of them changes.
        bottomPadding_ = 60 + bottomInset + 16;
        // The third argument is true only off the desktop, where placeButton stretches the button
        // across the tab.
        auto* button = new AiGenerateAllNoteButton(container, minute, !desktop_, this);
        generate_ = button;
    }
    list_->setMetrics(QMargins(5, 5, 5, bottomPadding_), 5);
    list_->setMinute(minute.id, minute.title, minute.membersWithKeyNote());
    if (generate_) {
        // Holds the button above the list whatever order the two were created in.
        generate_->raise();
    }
}

PositionedList* MeetingMinuteKeyNoteTab::list() const {
    return list_->list();
}

void MeetingMinuteKeyNoteTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    list_->setGeometry(rect());
    placeButton();
}

// Keeps the button 16 px above the bottom edge. It does nothing for a viewer who may not generate,
// for whom no button was made.
void MeetingMinuteKeyNoteTab::placeButton() {
    if (!generate_) {
        return;
    }
    const int bottomInset = 0;
    const int h = AiGenerateAllNoteButton::buttonHeight;
    const int y = height() - bottomInset - 16 - h;
    if (desktop_) {
        const int w = AiGenerateAllNoteButton::fixedWidth;
        // On the desktop the button has a fixed width and ends 24 px before the right edge.
        generate_->setGeometry(width() - 24 - w, y, w, h);
    } else {
        // Leaves 16 px on each side: a 360 px wide tab gives a 328 px button. Below 32 px the
        // difference would be negative, so it is held at 0.
        generate_->setGeometry(16, y, std::max(0, width() - 32), h);
    }
}

MeetingMinuteDetailPanel::MeetingMinuteDetailPanel(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("meetingMinuteDetailPanel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // Keeps the tab while the panel lives.
    container_.listen(meetingMinuteDetailTabProvider, this, [](const MeetingMinuteDetailTab&) {});
    container_.listen(selectedMeetingMinuteProvider, this,
                      [this](const std::optional<MeetingMinute>& minute) { onSelection(minute); });
    // The first build keeps the tab: only later changes of the selection choose one.
    const std::optional<MeetingMinute> initial = container_.read(selectedMeetingMinuteProvider);
    if (initial) {
        // Without this the first update of the minute already on show would pass for a new
        // selection and could move the user to another tab.
        previousId_ = initial->id;
    }
    showMinute(initial);
}

MeetingMinuteDetailPanel::~MeetingMinuteDetailPanel() = default;

// Picks a tab only when the id changes. For the sequence A, A updated, none, A, the tab is chosen
// at the first A, kept for the update, and chosen again at the last A, because an empty selection
// clears previousId_.
void MeetingMinuteDetailPanel::onSelection(const std::optional<MeetingMinute>& minute) {
    if (minute && (!previousId_ || *previousId_ != minute->id)) {
        // Set before showMinute, so that a new detail widget builds its first body for the right
        // tab.
        container_.read(meetingMinuteDetailTabProvider).set(tabForNewSelection(*minute));
    }
    previousId_ = minute ? std::optional<QString>(minute->id) : std::nullopt;
    showMinute(minute);
}

// An update of the same minute goes into the existing widget, which keeps its listeners and its
// body. Another id needs a new widget, since the detail listener is bound to one id for life.
void MeetingMinuteDetailPanel::showMinute(const std::optional<MeetingMinute>& minute) {
    if (loaded_ && minute && loaded_->minuteId() == minute->id) {
        loaded_->setListed(*minute);
        return;
    }
    if (loaded_) {
        loaded_->hide();
        // Deletion waits for the event loop because this can be reached from the widget's own
        // code: onDetail takes a missing minute off the list, and if that changes the selection,
        // onDetail still has rebuildBody to run afterwards. Hiding takes the old detail off the
        // screen at once.
        loaded_->deleteLater();
        loaded_ = nullptr;
    }
    if (minute) {
        loaded_ = new MeetingMinuteLoadedDetail(container_, *minute, this);
        layout_->addWidget(loaded_);
    }
}

MeetingMinuteLoadedDetail::MeetingMinuteLoadedDetail(ProviderContainer& container,
                                                     const MeetingMinute& listed, QWidget* parent)
    : QWidget(parent), container_(container), listed_(listed) {
    setObjectName(QStringLiteral("meetingMinuteLoadedDetail"));
    // Read from the parent because this widget has not been laid out yet; resizeEvent corrects it
    // later.
    desktop_ = ScreenSizeUtil::isDesktopSize(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 12, 0);
    headerColumn->setSpacing(2);
    auto* titleRow = new QHBoxLayout();
    // A long title ends in an ellipsis (the whole title in its tooltip) rather than being cut.
    title_ = new ElidedLabel(QString(), header);
    title_->setObjectName(QStringLiteral("detailTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetHeadline);
    // Ignored drops the title's size hint, so a long title can't widen the panel; it gets the
    // width the drafts button leaves and is elided to that.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(title_, 1);
    drafts_ = new DraftsHeaderButton(container_, listed_.id, header);
    titleRow->addWidget(drafts_);
    headerColumn->addLayout(titleRow);
    dateLine_ = new QLabel(header);
    dateLine_->setObjectName(QStringLiteral("detailDateLine"));
    applyTextStyle(dateLine_, appTextTheme(dateLine_).bodyCompact);
    dateLine_->setStyleSheet(
        QStringLiteral("color: %1;").arg(ThemeController::themeOf(this).hintColor.name()));
    headerColumn->addWidget(dateLine_);

    auto* tabScroll = new QScrollArea(header);
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The 36 px of a pill plus the row's margins of 2 above and 2 below. When the pills don't fit
    // the width, the row scrolls sideways.
    tabScroll->setFixedHeight(40);
    auto* tabRowHolder = new QWidget(tabScroll);
    auto* tabRow = new QHBoxLayout(tabRowHolder);
    tabRow->setContentsMargins(0, 2, 0, 2);
    tabRow->setSpacing(2);
    for (const DetailTabLook& look : kDetailTabLooks) {
        auto* pill = new DetailTabPill(look, tabRowHolder);
        pill->setObjectName(QStringLiteral("detailTabPill%1").arg(int(look.tab)));
        const MeetingMinuteDetailTab tab = look.tab;
        connect(pill, &QAbstractButton::clicked, this, [this, tab] {
            // By now Qt has already flipped the clicked pill's mark. The tab listener runs
            // rebuildBody, which sets the marks of all pills afresh.
            container_.read(meetingMinuteDetailTabProvider).set(tab);
            // A tap on the current pill keeps it marked.
            pills_[int(tab)]->setChecked(true);
        });
        pills_.push_back(pill);
        tabRow->addWidget(pill);
    }
    tabRow->addStretch(1);
    tabScroll->setWidget(tabRowHolder);
    tabScroll->setWidgetResizable(true);
    headerColumn->addWidget(tabScroll);
    column->addWidget(header);

    body_ = new AsyncValueWidget(this);
    // Discards the provider's failed result so that it loads again; the outcome arrives through
    // the onDetail listener below.
    body_->setOnRetry([this] { container_.invalidate(meetingMinuteDetailProvider(listed_.id)); });
    column->addWidget(body_, 1);

    retranslate();
    setListed(listed_);
    // The listeners come after the pills and the body are built, because rebuildBody uses both.
    // The session and the owner flag are watched since they decide who may generate and edit.
    container_.listen(meetingMinuteDetailTabProvider, this,
                      [this](const MeetingMinuteDetailTab&) { rebuildBody(); });
    container_.listen(isCurrentCompanyOwnerProvider, this, [this](bool) { rebuildBody(); });
    container_.listen(sessionProvider, this, [this](const SessionState&) { rebuildBody(); });
    container_.listen(meetingMinuteDetailProvider(listed_.id), this,
                      [this](const AsyncValue<MeetingMinute>&) { onDetail(); });
    // Shows the state the provider already has; the listener only serves what comes later.
    onDetail();
}

MeetingMinuteLoadedDetail::~MeetingMinuteLoadedDetail() = default;

// Expects the id the widget was built with, as showMinute ensures. It refreshes the header alone;
// the body follows the detail provider.
void MeetingMinuteLoadedDetail::setListed(const MeetingMinute& listed) {
    listed_ = listed;
    title_->setFullText(listed_.title);
    title_->setAccessibleName(listed_.title);
    retranslate();
}

// Gives null for a tab without a pill, as value() doesn't fail on an index out of range.
QAbstractButton* MeetingMinuteLoadedDetail::tabPill(MeetingMinuteDetailTab tab) const {
    return pills_.value(int(tab));
}

// Null while the body shows something other than data, such as loading or an error.
QWidget* MeetingMinuteLoadedDetail::tabView() const {
    return body_->shown() == AsyncValueWidget::Shown::data ? body_->content() : nullptr;
}

// Reports a minute that no longer exists once per failed load. A second notification of the same
// failure finds the flag set and stays silent; a retry passes through loading, which clears the
// flag, so failing again is reported again.
void MeetingMinuteLoadedDetail::onDetail() {
    const AsyncValue<MeetingMinute>& value =
        container_.read(meetingMinuteDetailProvider(listed_.id)).state();
    // An error still held while a reload is running doesn't count as a failure yet.
    if (value.hasError() && !value.isLoading()) {
        bool missing = false;
        if (value.error().exception) {
            // An exception_ptr reveals its type only by being rethrown, and rethrowing a null one
            // is undefined, hence the test before it. The catch-all keeps other errors from
            // escaping into Qt's event handling; they are left to the body's error state.
            try {
                std::rethrow_exception(value.error().exception);
            } catch (const MeetingMinuteNotFoundException&) {
                missing = true;
            } catch (...) {
            }
        }
        if (missing && !reportedMissing_) {
            // Set before the toast and the removal, so a notification arriving during either of
            // them doesn't report the minute twice.
            reportedMissing_ = true;
            AppToast::show(
                AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_minute_deleted(),
                AppToast::Options{.isError = true});
            container_.read(meetingMinuteListNotifierProvider).removeMinute(listed_.id);
        }
    } else {
        reportedMissing_ = false;
    }
    rebuildBody();
}

// The common end of every change. It marks the pills from the provider's tab, then passes the
// detail's state to the body, which gets buildTab for the case that there is a minute to show.
void MeetingMinuteLoadedDetail::rebuildBody() {
    const MeetingMinuteDetailTab tab = container_.read(meetingMinuteDetailTabProvider).state();
    for (int i = 0; i < pills_.size(); ++i) {
        pills_[i]->setChecked(i == int(tab));
        pills_[i]->update();
    }
    const AsyncValue<MeetingMinute>& value =
        container_.read(meetingMinuteDetailProvider(listed_.id)).state();
    body_->setValue<MeetingMinute>(
        value, [this](const MeetingMinute& minute) { return buildTab(minute); });
}

// Works from the loaded minute rather than the list entry. The blank cases are settled before the
// switch, so the summary and key note builders get a minute with something to show.
QWidget* MeetingMinuteLoadedDetail::buildTab(const MeetingMinute& minute) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const MeetingMinuteDetailTab tab = container_.read(meetingMinuteDetailTabProvider).state();
    const SessionState& session = container_.read(sessionProvider).state();
    const std::optional<QString> userId =
        session.user ? std::optional<QString>(session.user->id) : std::nullopt;
    // Also passed as canEdit to the transcript and summary menus, so the right to generate and the
    // right to edit go together. Without a signed-in user the id is nullopt.
    const bool canGenerate =
        viewerCanGenerateAllNote(userId, container_.read(isCurrentCompanyOwnerProvider), minute);
    const bool hasKeyNotes = !minute.membersWithKeyNote().isEmpty();

    if (tab == MeetingMinuteDetailTab::summary && minute.aiSummary.trimmed().isEmpty()) {
        // Offered only when there are key notes to summarise. The button has no parent here; the
        // empty state's layout adopts it.
        QWidget* button = canGenerate && hasKeyNotes
                              ? new AiGenerateAllNoteButton(container_, minute, false)
                              : nullptr;
        return detailEmptyState(QLatin1String(names::summaryEmpty), 0xFF7008E7,
                                QStringLiteral("assets/svgs/ai_generate_icon.svg"), 28,
                                texts.meetingMinuteTexts().mm_no_summary_yet(), 14, QString(),
                                button);
    }
    if (tab == MeetingMinuteDetailTab::keyNote && !hasKeyNotes) {
        return detailEmptyState(QLatin1String(names::keyNoteEmpty), 0xFF5D12F7,
                                QStringLiteral("assets/svgs/meeting_minute_key_note_tab.svg"), 28,
                                texts.meetingMinuteTexts().mm_no_key_notes_yet(), 16,
                                texts.meetingMinuteTexts().mm_key_notes_empty_hint(), nullptr);
    }
    switch (tab) {
    case MeetingMinuteDetailTab::keyNote:
        return new MeetingMinuteKeyNoteTab(container_, minute, canGenerate, desktop_);
    case MeetingMinuteDetailTab::transcript:
        return buildTranscriptTab(container_, minute, canGenerate, this);
    case MeetingMinuteDetailTab::summary:
        return buildSummaryTab(container_, minute, canGenerate);
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

void MeetingMinuteLoadedDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Rebuilds when the size crosses the desktop limit, not on every resize. The key note tab
    // takes the flag in its constructor, so it can't switch layout by itself.
    if (desktop != desktop_) {
        desktop_ = desktop;
        rebuildBody();
    }
}

// The header's texts are replaced in place, while the tab's labels and menus were fixed when it
// was built and need a new body.
void MeetingMinuteLoadedDetail::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        rebuildBody();
    }
}

void MeetingMinuteLoadedDetail::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The date is that of the viewer's time zone: 23:30 UTC on the 1st is 08:30 on the 2nd at
    // UTC+9, and the line then names the 2nd.
    dateLine_->setText(texts.meetingMinuteTexts().mm_full_transcript_prefix() +
                       UtilDateTimeParser::formatDateShort(listed_.meetingAt.toLocalTime()));
    for (int i = 0; i < pills_.size(); ++i) {
        pills_[i]->setText(detailTabLabel(texts, MeetingMinuteDetailTab(i)));
        // A pill's width follows from its label, so the row has to ask for the size hint again.
        pills_[i]->updateGeometry();
    }
}
