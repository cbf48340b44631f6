/*
 * Builds the sheet that picks which notification kinds are listed, with a search field, grouped
 * rows and a footer. The tick state is not kept by the rows: a click calls toggle on the filter
 * provider, whose listener then runs refreshTicks over the rows. A change of the available events,
 * the search text or the language goes through rebuild, which replaces the row widgets and ends
 * with the same refresh. Toggling changes the filter at once, while the list is reloaded from the
 * two footer buttons, after the sheet has been asked to close.
 */
#include "features/notification/presentation/widgets/notification_filter_side_sheet.h"

#include "common_widget/fields/common_search_field.h"
#include "features/notification/presentation/providers/notification_available_events_notifier.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notification_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

namespace {

constexpr char kSheetFilterIcon[] = "assets/svgs/filter_sliders_icon.svg";
constexpr char kSheetCrossIcon[] = "assets/svgs/cross_icon.svg";

// The pixel size is set again after the theme has made the font, so that the user's text scale
// applies to the size passed in.
QFont filterSheetFont(const QWidget* widget, int size, int weight) {
    QFont font = AppTheme::font(ThemeController::themeOf(widget), AppTextStyle{size, weight, 1.0});
    font.setPixelSize(AppTextScale::scaled(size));
    return font;
}

// The footer's two buttons and the header's cross, drawn here.
class FilterSheetButton : public QAbstractButton {
public:
    enum class Kind { outlinedRed, filled, cross };

    FilterSheetButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
        setCursor(Qt::PointingHandCursor);
        if (kind == Kind::cross) {
            setFixedSize(28, 28);
        } else {
            setFixedHeight(44);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const AppSemanticColors& colors = appColors(this);
        if (kind_ == Kind::cross) {
            const QPixmap icon =
                SvgPixmap::render(QString::fromLatin1(kSheetCrossIcon), QSize(20, 20),
                                  devicePixelRatioF(), theme.colorScheme.onSurface);
            // The 20 pixel cross is centred in the fixed 28 pixel square: (28 - 20) / 2 = 4.
            painter.drawPixmap(4, 4, icon);
            return;
        }
        // Half a pixel inwards, the one pixel outline falls on whole pixels and stays inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor red = theme.colorScheme.error;
        if (kind_ == Kind::outlinedRed) {
            painter.setPen(QPen(red, 1));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.accent);
        }
        painter.drawRoundedRect(box, 5, 5);
        painter.setFont(filterSheetFont(this, 14, 600));
        painter.setPen(kind_ == Kind::outlinedRed ? red : QColor(Qt::white));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    Kind kind_;
};

// Lets a click handler start a coroutine without waiting for it. A QCoro task runs from the moment
// it is called, and destroying the task object does not cancel it, so the load goes on after this
// returns.
void runSheetTask(QCoro::Task<void> task) {
    Q_UNUSED(task);
}

} // namespace

NotificationFilterOptionRow::NotificationFilterOptionRow(QString key, QString label,
                                                         QWidget* parent)
    : QAbstractButton(parent), key_(std::move(key)), label_(std::move(label)) {
    setCursor(Qt::PointingHandCursor);
    // The row never toggles itself. Its tick is set from outside through setTicked, so it cannot
    // drift from the filter's state.
    setCheckable(false);
    setFixedHeight(kHeight);
    // Reads the member, because the parameter of nearly the same name has been moved from by now.
    setText(label_);
    setAccessibleName(label_);
}

void NotificationFilterOptionRow::setTicked(bool ticked) {
    if (ticked != ticked_) {
        ticked_ = ticked;
        update();
    }
}

void NotificationFilterOptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    if (ticked_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.brandTintBg);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QColor iconColor = ticked_ ? colors.accent : colors.mutedText;
    const QPixmap icon = SvgPixmap::render(NotificationEventFilterX::filterIcon(key_),
                                           QSize(22, 22), devicePixelRatioF(), iconColor);
    painter.drawPixmap(10, (height() - 22) / 2, icon);
    const int boxSide = 16;
    // The text lies between icon and tick box. In a row 200 wide it starts at 42 and is 200 - 42 -
    // 10 - 16 - 10 = 122 wide, so it ends at 164, ten pixels before the box at 174. Longer labels
    // are elided.
    const QRect textBox(10 + 22 + 10, 0, width() - (10 + 22 + 10) - 10 - boxSide - 10, height());
    painter.setFont(filterSheetFont(this, 13, ticked_ ? 500 : 400));
    painter.setPen(ticked_ ? theme.colorScheme.onSurface : colors.mutedText);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, textBox.width()));
    const QRectF check(width() - 10 - boxSide, (height() - boxSide) / 2.0, boxSide, boxSide);
    if (ticked_) {
        painter.setPen(QPen(colors.accent, 1.5));
        painter.setBrush(colors.accent);
        painter.drawRoundedRect(check, 4, 4);
        QPen tick(Qt::white, 1.8);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        // The tick is three points around the centre of the box: from the left, down to the low
        // point, then up to the right. They fit a box side of 16 and don't scale with it.
        const QPointF c = check.center();
        painter.drawPolyline(
            QList<QPointF>{c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4, -3)});
    } else {
        painter.setPen(QPen(colors.fieldBorder, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(check, 4, 4);
    }
}

// The title and the no-match label are made without a parent and get one when their layout is
// attached to this widget. The container is kept by reference and has to outlive the sheet.
NotificationFilterSideSheet::NotificationFilterSideSheet(ProviderContainer& container,
                                                         QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel),
      search_(new CommonSearchField(this)), scroll_(new QScrollArea(this)), noMatch_(new QLabel),
      close_(new FilterSheetButton(FilterSheetButton::Kind::cross, this)),
      reset_(new FilterSheetButton(FilterSheetButton::Kind::outlinedRed, this)),
      confirm_(new FilterSheetButton(FilterSheetButton::Kind::filled, this)) {
    setObjectName(QStringLiteral("notificationFilterSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(SvgPixmap::render(QString::fromLatin1(kSheetFilterIcon), QSize(20, 20),
                                      devicePixelRatioF(), appColors(this).accent));
    header->addWidget(icon);
    title_->setFont(filterSheetFont(this, 16, 700));
    header->addWidget(title_, 1);
    header->addWidget(close_);
    column->addLayout(header);

    search_->setDebounce(std::nullopt);
    search_->setFieldHeight(42);
    // Both callbacks end in setSearch, which ignores unchanged text, so a clear that reports
    // through both of them rebuilds the rows once.
    search_->setOnChanged([this](const QString& text) { setSearch(text); });
    search_->setOnClear([this] { setSearch(QString()); });
    column->addWidget(search_);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll_, 1);
    noMatch_->setAlignment(Qt::AlignCenter);
    noMatch_->setFont(filterSheetFont(this, 13, 400));
    noMatch_->setObjectName(QStringLiteral("notificationFilterNoMatch"));
    // Takes the same stretch as the scroll area above. rebuild shows exactly one of the two, so
    // the footer stays at the bottom either way.
    column->addWidget(noMatch_, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    footer->addWidget(reset_, 1);
    footer->addWidget(confirm_, 1);
    column->addLayout(footer);

    connect(close_, &QAbstractButton::clicked, this, [this] { closeSheet(); });
    connect(reset_, &QAbstractButton::clicked, this, [this] {
        // The container is taken into a local first, because closing may destroy the sheet, and
        // with it the member that the captured pointer leads to. Nothing after closeSheet may
        // touch a member.
        ProviderContainer& c = container_;
        closeSheet();
        // The selection is emptied before the load is called, so the load starts with the filter
        // already reset.
        c.read(notificationFilterProvider).clear();
        runSheetTask(c.read(notificationListProvider).load());
    });
    connect(confirm_, &QAbstractButton::clicked, this, [this] {
        ProviderContainer& c = container_;
        closeSheet();
        runSheetTask(c.read(notificationListProvider).load());
    });
    // New events mean other rows, so they need a full rebuild. A changed selection only moves
    // ticks, and the row widgets, including the one just clicked, stay in place.
    container_.listen(notificationAvailableEventsProvider, this, [this] { rebuild(); });
    container_.listen(notificationFilterProvider, this, [this] { refreshTicks(); });
    // Stands in for a first language change: the null event fills in the texts and builds the
    // rows. It comes last because it uses the child widgets made above.
    changeEvent(nullptr);
}

QList<NotificationEvent> NotificationFilterSideSheet::events() const {
    const auto& value = container_.read(notificationAvailableEventsProvider).state();
    // While loading or after a failure: nothing to offer.
    return value.hasValue() && !value.isLoading() && !value.hasError() ? value.value()
                                                                       : QList<NotificationEvent>();
}

// Filters first, then collects by group. The map's own order does not matter, since the result
// follows notificationFilterGroups; an event whose group is missing from that list does not
// appear. Within a group the events keep their incoming order.
QList<NotificationFilterSection>
NotificationFilterSideSheet::groupedEvents(const QList<NotificationEvent>& events,
                                           const NotificationTexts& texts, const QString& search) {
    // A search of " Task " becomes "task" and matches any label holding those letters. Blank text
    // becomes empty and lets every event through.
    const QString query = search.trimmed().toLower();
    std::map<NotificationFilterGroup, QList<NotificationEvent>> byGroup;
    for (const NotificationEvent& event : events) {
        const QString label =
            NotificationEventFilterX::filterLabel(event.event, texts, event.title);
        if (!query.isEmpty() && !label.toLower().contains(query)) {
            continue;
        }
        byGroup[NotificationEventFilterX::filterGroup(event.event)].append(event);
    }
    QList<NotificationFilterSection> sections;
    for (const NotificationFilterGroup group : notificationFilterGroups) {
        auto found = byGroup.find(group);
        if (found != byGroup.end() && !found->second.isEmpty()) {
            sections.append(NotificationFilterSection{group, found->second});
        }
    }
    return sections;
}

// Compares the raw text, so a trailing blank still causes a rebuild, although groupedEvents trims
// it and returns the same sections.
void NotificationFilterSideSheet::setSearch(const QString& text) {
    if (text != searchText_) {
        searchText_ = text;
        rebuild();
    }
}

void NotificationFilterSideSheet::rebuild() {
    const NotificationTexts& texts = AppLocalizations::orEnglish(this).notificationTexts();
    const QList<NotificationEvent> all = events();
    // Collected from all events and not just those matching the search, so that toggle knows the
    // full set of kinds even while rows are filtered out.
    QStringList allKeys;
    for (const NotificationEvent& event : all) {
        allKeys.append(event.event);
    }
    const QList<NotificationFilterSection> sections = groupedEvents(all, texts, searchText_);
    // These lists point into the old content widget, which setWidget deletes below. They are
    // emptied and refilled here so that no dangling row is left for refreshTicks or the accessors.
    rows_.clear();
    titles_.clear();
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const NotificationFilterSection& section : sections) {
        auto* title =
            new QLabel(NotificationEventFilterX::groupTitle(section.group, texts).toUpper());
        QFont font = filterSheetFont(this, 11, 700);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        title->setFont(font);
        column->addWidget(title);
        column->addSpacing(6);
        titles_.append(title);
        for (qsizetype i = 0; i < section.events.size(); ++i) {
            const NotificationEvent& event = section.events.at(i);
            auto* row = new NotificationFilterOptionRow(
                event.event, NotificationEventFilterX::filterLabel(event.event, texts, event.title),
                groups);
            // Key and key list are captured by value, as the click comes long after this
            // function's locals are gone. The handler leaves the row alone; the tick follows
            // through the filter's listener.
            connect(row, &QAbstractButton::clicked, this, [this, key = event.event, allKeys] {
                container_.read(notificationFilterProvider).toggle(key, allKeys);
            });
            column->addWidget(row);
            if (i + 1 < section.events.size()) {
                column->addSpacing(4);
            }
            rows_.append(row);
        }
        column->addSpacing(16);
    }
    column->addStretch(1);
    // QScrollArea takes ownership of the new widget and deletes the one it held, along with its
    // titles, rows and their connections. The layout is filled before this call.
    scroll_->setWidget(groups);
    groups_ = groups;
    const bool empty = sections.isEmpty();
    scroll_->setVisible(!empty);
    noMatch_->setVisible(empty);
    // New rows start unticked, so each rebuild has to bring them in line with the selection.
    refreshTicks();
}

// An empty selection means no restriction, so every row is ticked. With one key selected, just the
// row with that key is.
void NotificationFilterSideSheet::refreshTicks() {
    const QStringList selection = container_.read(notificationFilterProvider).state();
    for (NotificationFilterOptionRow* row : rows_) {
        row->setTicked(selection.isEmpty() || selection.contains(row->key()));
    }
}

QStringList NotificationFilterSideSheet::groupTitles() const {
    QStringList titles;
    for (const QLabel* title : titles_) {
        titles.append(title->text());
    }
    return titles;
}

// Asks whether the label was explicitly hidden rather than whether it is on screen, so the answer
// also holds before the sheet is shown.
bool NotificationFilterSideSheet::showsNoMatch() const {
    return !noMatch_->isHidden();
}

// Without a navigator around the sheet nothing happens.
void NotificationFilterSideSheet::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

void NotificationFilterSideSheet::changeEvent(QEvent* event) {
    if (!event || event->type() == QEvent::LanguageChange) {
        const NotificationTexts& texts = AppLocalizations::orEnglish(this).notificationTexts();
        title_->setText(texts.noti_filter_type());
        search_->setHintText(texts.noti_search_type());
        noMatch_->setText(texts.noti_no_matching_types());
        // The muted colour is set with the texts, so it is picked up at construction and at each
        // language change.
        QPalette palette = noMatch_->palette();
        palette.setColor(QPalette::WindowText, appColors(this).mutedText);
        noMatch_->setPalette(palette);
        reset_->setText(texts.noti_reset());
        reset_->setAccessibleName(texts.noti_reset());
        confirm_->setText(texts.noti_confirm());
        confirm_->setAccessibleName(texts.noti_confirm());
        close_->setAccessibleName(AppLocalizations::orEnglish(this).close());
        rebuild();
    }
    // The call from the constructor passes null, which the base class must not receive.
    if (event) {
        QWidget::changeEvent(event);
    }
}

// The caller is suspended until the sheet's own task finishes. The container is used throughout
// that time, so it has to live at least as long.
QCoro::Task<void> NotificationFilterSideSheet::show(QWidget* context,
                                                    ProviderContainer& container) {
    if (ScreenSizeUtil::isDesktopSize(context)) {
        RightSheetOptions options;
        options.sheetBorderRadius = 5;
        co_await AppSideSheet::right(context, new NotificationFilterSideSheet(container),
                                     kDesktopWidth, options);
        co_return;
    }
    ModalSheetOptions options;
    options.isScrollControlled = true;
    options.topCornerRadius = 16;
    options.backgroundColor = ThemeController::themeOf(context).colorScheme.surface;
    // Nine tenths of the screen height, cut to a whole number: 805 gives 724. It is worked out
    // before the sheet exists and copied into the builder.
    const int height = int(0.9 * ScreenSizeUtil::getScreenHeight(context));
    co_await AppSideSheet::modal(
        context,
        [&container, height](QWidget* sheet) -> QWidget* {
            auto* content = new NotificationFilterSideSheet(container, sheet);
            content->setFixedHeight(height);
            return content;
        },
        options);
}
