/*
 * Shows the searchable tag list with its create button and reports each toggle to the caller. The
 * query and the working selection live in two providers; typing and tapping write to them, and
 * their listeners, like the one on the options, call rebuild, which derives the rows, the empty
 * label and the create button from the current state. toggle stores the new selection before
 * publishing it, and a newly created tag ends in the same toggle. A zero-delay timer resets both
 * providers after construction, and opened_ marks that this has happened.
 */
#include "common_widget/tag_picker/tag_picker_view.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/route.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/value_notifier.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One picker is open at a time; both are dropped when no picker watches them.
const NotifierProvider<ValueNotifier<QString>> tagPickerQueryProvider({.name = "tagPickerQuery",
                                                                       .autoDispose = true});
// Empty until an opening has stored its selection, which differs from a stored selection with no
// tags in it; shownSelection depends on that difference.
const NotifierProvider<ValueNotifier<std::optional<QSet<QString>>>>
    tagPickerWorkingSelectionProvider({.name = "tagPickerWorkingSelection", .autoDispose = true});

// The panel's list grows with its rows up to this height and scrolls beyond it.
constexpr int kPanelListMaxHeight = 240;

} // namespace

TagPickerRow::TagPickerRow(const QString& label, bool selected, const QColor& accentColor,
                           std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), label_(label), selected_(selected), accent_(accentColor),
      onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("tagPickerRow"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label_);
}

QSize TagPickerRow::sizeHint() const {
    // rebuild counts 36 per row when it sizes the panel's list, so the two numbers must change
    // together.
    return {200, 36};
}

void TagPickerRow::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        QColor wash = accent_;
        wash.setAlphaF(0.08);
        painter.fillRect(rect(), wash);
    }
    painter.setFont(AppTheme::font(theme, AppTextStyle{14, selected_ ? 600 : 400, 1.2}));
    painter.setPen(selected_ ? accent_ : theme.colorScheme.onSurface);
    // The 36 px on the right stay free for the check mark, selected or not, so the text does not
    // move on a toggle. In a row 256 wide the text runs from 14 to 220 and the mark from 230 to
    // 241.
    const QRectF text = QRectF(rect()).adjusted(14, 0, -36, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, int(text.width())));
    if (selected_) {
        // A check mark at the end of the row.
        QPen pen(accent_, 2);
        // Set on a pen of its own, since the text was drawn with the 1-px pen made from the plain
        // colour.
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const qreal x = width() - 26;
        const qreal y = height() / 2.0;
        painter.drawPolyline(QList<QPointF>{{x, y}, {x + 4, y + 4}, {x + 11, y - 4}});
    }
}

void TagPickerRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onTap_) {
        // The tap may lead to a rebuild that discards this row, so nothing follows the call.
        onTap_();
    }
}

TagPickerView::TagPickerView(Mode mode, ProviderContainer& container, TagVocabulary vocabulary,
                             QSet<QString> selectedIds, TagPickerAnchor::OnChanged onChanged,
                             QWidget* parent)
    : QWidget(parent), mode_(mode), container_(container), vocabulary_(std::move(vocabulary)),
      selectedIds_(std::move(selectedIds)), onChanged_(std::move(onChanged)) {
    setObjectName(mode_ == Mode::panel ? QStringLiteral("tagPickerPanel")
                                       : QStringLiteral("tagPickerSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(8);
    // Only the sheet has a close button; the panel is closed from its trigger.
    if (mode_ == Mode::sheet) {
        auto* close = new CommonButton(QString(), this);
        close->setObjectName(QStringLiteral("tagPickerClose"));
        close->setChild(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20,
                                      theme.colorScheme.onSurface));
        close->setBgColor(Qt::transparent);
        close->setButtonWidth(32);
        close->setButtonHeight(32);
        close->setOnPressed([this] { Route::closeRouteOf(this); });
        column_->addWidget(close, 0, Qt::AlignRight);
    }
    search_ = new CommonTextField(this);
    search_->setObjectName(QStringLiteral("tagPickerSearch"));
    search_->setMaxLines(1);
    search_->setBorderRadius(20);
    search_->setFieldHeight(mode_ == Mode::sheet ? 46 : 38);
    // At the end, as the common search field has it: the hint is drawn from the start.
    search_->setSuffixIcon(
        new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 16, 16, theme.hintColor));
    search_->setInputFormatters({TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    column_->addWidget(search_);
    auto* allTags = new QLabel(this);
    allTags_ = allTags;
    QFont caption = AppTheme::font(theme, AppTextStyle{11, 600, 1.2});
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    allTags->setFont(caption);
    QPalette hint = allTags->palette();
    hint.setColor(QPalette::WindowText, theme.hintColor);
    allTags->setPalette(hint);
    column_->addWidget(allTags);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // Created without a parent; the scroll area takes ownership in setWidget below.
    list_ = new QWidget();
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    // No gaps or margins, so that the height of the panel's list is a plain multiple of the row
    // height.
    listLayout_->setSpacing(0);
    scroll_->setWidget(list_);
    // In a sheet the list takes all the height left over; in a panel rebuild gives it a fixed
    // height.
    column_->addWidget(scroll_, mode_ == Mode::sheet ? 1 : 0);

    connect(search_, &CommonTextField::changed, this, [this](const QString& text) {
        // Trimmed before it is stored, so " work " filters like "work" and a created tag gets no
        // outer spaces. The listener below then redraws the list.
        container_.read(tagPickerQueryProvider).set(text.trimmed());
    });
    container_.listen(tagPickerQueryProvider, this, [this] { rebuild(); });
    container_.listen(tagPickerWorkingSelectionProvider, this, [this] { rebuild(); });
    // The vocabulary may come without options, and the list is then treated as empty. When given,
    // the provider is held by pointer and must outlive the view.
    if (vocabulary_.options) {
        container_.listen(*vocabulary_.options, this, [this] { rebuild(); });
    }
    // Each opening starts from an empty query and the caller's selection.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop once the constructor is done, and not at all if the view is
        // deleted first. Until this flag is set, rebuild ignores whatever the query provider
        // holds.
        opened_ = true;
        container_.read(tagPickerQueryProvider).set(QString());
        container_.read(tagPickerWorkingSelectionProvider).set(selectedIds_);
        rebuild();
    });
    // Both run now as well, so the view has its texts and rows before the timer fires.
    retranslate();
    rebuild();
}

void TagPickerView::retranslate() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    search_->setHintText(texts.nt_search_or_create_tag());
    allTags_->setText(texts.nt_all_tags().toUpper());
    // rebuild makes and drops the create button and the empty label, so either may be absent here.
    if (create_) {
        create_->setText(texts.nt_create_tag_button());
    }
    if (empty_) {
        empty_->setText(texts.nt_no_tags_yet());
    }
}

void TagPickerView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

TagPickerView::~TagPickerView() = default;

QSet<QString> TagPickerView::shownSelection() const {
    const std::optional<QSet<QString>>& working =
        container_.read(tagPickerWorkingSelectionProvider).state();
    // Before the first selection is stored, the caller's own one is shown, so the rows are marked
    // correctly from the first build.
    return working ? *working : selectedIds_;
}

void TagPickerView::rebuild() {
    const QList<TagOption> options =
        vocabulary_.options ? container_.read(*vocabulary_.options) : QList<TagOption>();
    const QString query = opened_ ? container_.read(tagPickerQueryProvider).state() : QString();
    const QList<TagOption> visible = tag_picker::visibleTags(options, query);
    const bool creatable = tag_picker::canCreate(options, query);
    const QSet<QString> selection = shownSelection();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = theme.colorScheme.primary;
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();

    // Rebuilding can be the result of a tap on one of these rows, whose mouse handler is then
    // still running, so the rows are deleted later. They are hidden at once because a layout
    // leaves hidden widgets out of its size.
    for (TagPickerRow* row : rows_) {
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    if (empty_) {
        empty_->hide();
        empty_->deleteLater();
        empty_ = nullptr;
    }
    // The empty label needs both conditions to fail, which happens only with no options and an
    // empty query: a query without any match can be created, and one that cannot be created equals
    // a name and so matches it.
    if (!visible.isEmpty() || creatable) {
        const QPointer<TagPickerView> self(this);
        for (const TagOption& option : visible) {
            const QString id = option.id;
            auto* row = new TagPickerRow(
                option.name, selection.contains(id), accent,
                [self, id] {
                    if (self) {
                        self->toggle(id);
                    }
                },
                list_);
            listLayout_->addWidget(row);
            rows_.append(row);
        }
    } else {
        empty_ = new QLabel(texts.nt_no_tags_yet(), list_);
        empty_->setObjectName(QStringLiteral("tagPickerEmpty"));
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setMinimumHeight(48);
        listLayout_->addWidget(empty_);
    }
    if (mode_ == Mode::panel) {
        // Five rows give 180, ten give 360 and are held to 240. A query that matches nothing but
        // can be created has neither rows nor label, so the list shrinks to 1.
        const int wanted = empty_ ? 48 : int(rows_.size()) * 36;
        scroll_->setFixedHeight(std::min(kPanelListMaxHeight, std::max(wanted, 1)));
    }
    // An existing button is kept across rebuilds while the query stays creatable, so it does not
    // lose its state as the user types.
    if (creatable && !create_) {
        create_ = new CommonButton(texts.nt_create_tag_button(), this);
        create_->setObjectName(QStringLiteral("tagPickerCreate"));
        create_->setBgColor(accent);
        create_->setButtonHeight(40);
        // The button keeps its loading state while the create it started runs.
        create_->setOnPressedDeferred([this](std::function<void()> done) {
            // The pointer and the callback are passed as arguments, not captured: a coroutine
            // copies its parameters into its own frame, while the captures of this temporary
            // lambda would be gone after the first suspension.
            [](QPointer<TagPickerView> self, std::function<void()> finished) -> QCoro::Task<void> {
                if (self) {
                    QCoro::Task<void> creating = self->createFromQuery();
                    co_await creating;
                }
                // Reached even when the view has gone meanwhile, so the press is always reported
                // as finished.
                finished();
            }(QPointer<TagPickerView>(this), std::move(done));
        });
        column_->addWidget(create_);
    } else if (!creatable && create_) {
        // Not deleted while its own press runs.
        create_->hide();
        create_->deleteLater();
        create_ = nullptr;
    }
    // The content's height may have changed, so the view is resized first and then the box around
    // it, which takes its size from the view. There may be no parent yet during construction.
    adjustSize();
    if (auto* anchorBox = parentWidget()) {
        anchorBox->adjustSize();
    }
}

void TagPickerView::toggle(const QString& id) {
    // Starts from what is shown, so a toggle builds on the earlier ones and not on the selection
    // the picker was opened with.
    const QSet<QString> next = tag_picker::toggled(shownSelection(), id);
    container_.read(tagPickerWorkingSelectionProvider).set(next);
    publish(next);
}

void TagPickerView::publish(const QSet<QString>& selection) {
    const QList<TagOption> options =
        vocabulary_.options ? container_.read(*vocabulary_.options) : QList<TagOption>();
    if (onChanged_) {
        // The ids are complete, but the names cover only ids among the current options. A tag just
        // created has no name here until the options list it.
        onChanged_(selection, tag_picker::namesOf(options, selection));
    }
}

QCoro::Task<std::optional<QString>> TagPickerView::createTag(QString name) {
    if (!vocabulary_.create) {
        co_return std::nullopt;
    }
    // The view can be closed while the request runs. Members are not used after the wait until
    // this pointer has been checked; a view that is gone yields no id and shows no error.
    const QPointer<TagPickerView> self(this);
    const AppLocalizations* texts = &AppLocalizations::orEnglish(this);
    QCoro::Task<TagCreateOutcome> creating = vocabulary_.create(container_, name);
    const TagCreateOutcome outcome = co_await creating;
    if (!self) {
        co_return std::nullopt;
    }
    // A returned tag wins over an error. With neither, the creation ends without a message.
    if (outcome.tag) {
        co_return outcome.tag->id;
    }
    if (outcome.error) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(*texts, *outcome.error),
                       AppToast::Options{.isError = true});
    }
    co_return std::nullopt;
}

QCoro::Task<void> TagPickerView::createFromQuery() {
    // Copied before the wait, so the tag gets the name the user pressed the button with, even if
    // the field is edited meanwhile.
    const QString query = container_.read(tagPickerQueryProvider).state();
    if (query.isEmpty()) {
        co_return;
    }
    const QPointer<TagPickerView> self(this);
    QCoro::Task<std::optional<QString>> creating = createTag(query);
    const std::optional<QString> id = co_await creating;
    // On failure the typed text stays in the field, so the user can press again without retyping
    // it.
    if (!id || !self) {
        co_return;
    }
    // Selects the new tag and reports it through the same path as a tap on a row.
    toggle(*id);
    // A text set in code is not an edit: the query is emptied here.
    search_->setText(QString());
    container_.read(tagPickerQueryProvider).set(QString());
    if (mode_ == Mode::sheet) {
        // Takes the focus out of the search field once the tag is made; a panel keeps it for
        // further typing.
        if (QWidget* focused = focusWidget()) {
            focused->clearFocus();
        }
    }
}

void TagPickerView::mousePressEvent(QMouseEvent* event) {
    // A press that no child took, such as one on the margins, ends typing in the sheet.
    if (mode_ == Mode::sheet) {
        if (QWidget* focused = focusWidget()) {
            focused->clearFocus();
        }
    }
    QWidget::mousePressEvent(event);
}

void TagPickerView::paintEvent(QPaintEvent*) {
    // The sheet gets its background from the modal options in showSheet; the panel has to draw its
    // own surface and outline.
    if (mode_ != Mode::panel) {
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colorScheme.outlineVariant(), 0.8));
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
