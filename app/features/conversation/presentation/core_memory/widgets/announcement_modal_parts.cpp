/*
 * Builds the pieces of an announcement modal and puts the finished modal on screen. A caller fills
 * the shell's column with header, body and footer, then hands the shell to showAnnouncementModal,
 * which sizes it, shows it and completes once the route has closed. The body reports changes of
 * its scroll metrics through a callback, and the footer's setState turns the button on or off, so
 * the caller can tie one to the other. The pop guard and the close function keep no handle of
 * their own: they look up the route that holds the content, and so work only while it is shown.
 */
#include "features/conversation/presentation/core_memory/widgets/announcement_modal_parts.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_attachments_section.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kBlue = 0xFF1D2AA6;
constexpr QRgb kGradientEnd = 0xFFEFF8FF;
constexpr QRgb kForcedTile = 0xFFFFF1F2;
constexpr QRgb kForcedDivider = 0xFFFFCCD3;
constexpr QRgb kNormalTile = 0xFFEBEDFF;
constexpr QRgb kNormalSubtitle = 0xFF4F6AF5;
constexpr QRgb kDisabledGrey = 0xFFCCCCCC;
// The colours are AARRGGBB. This is the one with real alpha: 0x40 is 64 of 255, about 25 %. It has
// to go through QColor::fromRgba, since QColor's plain QRgb constructor ignores the alpha and
// would give solid black.
constexpr QRgb kBarrier = 0x40000000;
constexpr qreal kRadius = 16;

// Reports the scroll metrics of the area: its range and its viewport's size.
class MetricsWatcher : public QObject {
public:
    // The area is the parent, so the watcher lives as long as the area does and needs no owner.
    // The content widget is watched only if the area already has one, so call setWidget() before
    // creating the watcher.
    MetricsWatcher(QScrollArea* area, std::function<void()> onMetrics)
        : QObject(area), onMetrics_(std::move(onMetrics)) {
        area->viewport()->installEventFilter(this);
        if (area->widget()) {
            area->widget()->installEventFilter(this);
        }
        // Covers changes that reach the bar without an event on the two filtered widgets, or after
        // it: the filter runs before the widget handles its event, so the range may still be the
        // old one at that moment.
        QObject::connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                         [this] { onMetrics_(); });
    }

protected:
    // May call back several times for one change, so the callback has to tolerate repeats.
    // Returning false lets the event go on to the widget, which still has to lay itself out.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            onMetrics_();
        }
        return false;
    }

private:
    std::function<void()> onMetrics_;
};

// Finds the modal route whose content is the given widget or one of its ancestors. The ancestor
// test is needed for the bottom sheet, where the shell is reparented into the sheet and is not
// itself the route's content. Returns null for a null widget, without a navigator, or when no
// route matches; the out parameter is written only on a match.
ModalRoute* routeShowing(QWidget* content, Navigator** navigatorOut) {
    Navigator* navigator = content ? Navigator::of(content) : nullptr;
    if (!navigator) {
        return nullptr;
    }
    for (Route* route : navigator->routes()) {
        auto* modal = qobject_cast<ModalRoute*>(route);
        if (modal && modal->content() &&
            (modal->content() == content || modal->content()->isAncestorOf(content))) {
            if (navigatorOut) {
                *navigatorOut = navigator;
            }
            return modal;
        }
    }
    return nullptr;
}

} // namespace

// Only the frame and its margins are set up here; the column starts empty and is filled by the
// caller. The translucent background keeps the corners outside the painted rounded box
// see-through.
AnnouncementModalShell::AnnouncementModalShell(bool desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("announcementModalShell"));
    setAttribute(Qt::WA_TranslucentBackground);
    column_->setContentsMargins(desktop ? 24 : 16, 20, desktop ? 24 : 16, 16);
    column_->setSpacing(12);
}

// The desktop box keeps 24 px free on each side until it reaches its maximum: an area of 900 × 600
// gives 852 × 552, one of 1280 × 800 gives 991 × 697. The panel takes the full width and truncates
// its height: 390 × 801 gives 390 × 680.
QSize AnnouncementModalShell::sizeFor(const QSize& available) const {
    if (desktop_) {
        return {std::min(kMaxWidth, available.width() - 2 * kScreenMargin),
                std::min(kMaxHeight, available.height() - 2 * kScreenMargin)};
    }
    return {available.width(), int(available.height() * kPanelHeightShare)};
}

void AnnouncementModalShell::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp. For the
    // bottom panel the box runs 16 px past the widget's lower edge, so the lower corners and
    // border are clipped away: at a height of 680 the box ends at 696 and its lower arcs begin at
    // 680, just out of sight.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, desktop_ ? -0.5 : kRadius);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    if (theme.isDark()) {
        painter.setBrush(theme.colorScheme.surface);
        painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    } else {
        // The gradient spans the box and not the widget, so on the bottom panel its last 16 px
        // fall below the visible edge.
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor::fromRgba(kGradientEnd));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor::fromRgba(kBlue), 1));
    }
    painter.drawPath(path);
}

// Lays out the tile beside the title and subtitle, with the divider and the date beneath. The
// forced flag selects colours only; the structure and the sizes are the same in both variants.
AnnouncementHeader::AnnouncementHeader(bool forced, QString title, QString subtitle,
                                       QString dateLine, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("announcementHeader"));
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* tile = new QFrame(this);
    tile->setFixedSize(40, 40);
    // QColor::name() writes #rrggbb without alpha, which loses nothing here because the tile
    // colours are opaque: 0xFFFFF1F2 becomes #fff1f2.
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;")
                            .arg(QColor::fromRgba(forced ? kForcedTile : kNormalTile).name()));
    auto* megaphone = new CommonSvg(QStringLiteral("assets/svgs/announcement_icon.svg"), 20, 20,
                                    QColor::fromRgba(forced ? 0xFFE11D48 : kBlue), tile);
    // The icon is placed by hand, as the tile has no layout: (40 - 20) / 2 = 10 on both axes
    // centres it.
    megaphone->move(10, 10);
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = CoreMemoryTypeHelpers::plainLabel(title, 15, QFont::DemiBold,
                                               theme.colorScheme.onSurface, this);
    title_->setObjectName(QStringLiteral("announcementTitle"));
    texts->addWidget(title_);
    const QColor subtitleColor =
        forced ? theme.colorScheme.onSurfaceVariant() : QColor::fromRgba(kNormalSubtitle);
    subtitle_ =
        CoreMemoryTypeHelpers::plainLabel(subtitle, 10.5, QFont::Normal, subtitleColor, this);
    subtitle_->setObjectName(QStringLiteral("announcementSubtitle"));
    // Wrapping makes the second line possible, and the cap below stops a third: with a line
    // spacing of 14 px the label can be at most 14 × 2 + 2 = 30 px high.
    subtitle_->setWordWrap(true);
    // Two lines at most.
    subtitle_->setMaximumHeight(subtitle_->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    column->addLayout(row);
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background:%1;")
            .arg(QColor::fromRgba(forced ? kForcedDivider : kNormalTile).name()));
    column->addWidget(divider);
    auto* date = CoreMemoryTypeHelpers::plainLabel(dateLine, 10, QFont::Normal,
                                                   theme.colorScheme.onSurfaceVariant(), this);
    date->setObjectName(QStringLiteral("announcementDate"));
    column->addWidget(date);
}

// Builds a scrolling column of optional title, rich content and optional attachments. An absent
// title and an empty one are treated alike, and an empty attachment list adds no section, so
// neither leaves a gap.
AnnouncementBody::AnnouncementBody(ProviderContainer& container, const CoreMemory& memory,
                                   bool narrow, std::function<void()> onMetrics, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("announcementBody"));
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent ? parent : this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("announcementScroll"));
    // The column follows the viewport's width, so long text wraps instead of running out sideways,
    // where no scroll bar is offered.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The shell's fill shows through the body.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    scroll_->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget(scroll_);
    inner->setObjectName(QStringLiteral("announcementBodyColumn"));
    inner->setAutoFillBackground(false);
    // The rule is bound to the object name because a bare background declaration would be
    // inherited by the children too.
    inner->setStyleSheet(QStringLiteral("#announcementBodyColumn{background:transparent;}"));
    auto* column = new QVBoxLayout(inner);
    const int side = narrow ? 0 : 4;
    column->setContentsMargins(side, 0, side, 8);
    column->setSpacing(12);
    const QString title = memory.title.value_or(QString());
    if (!title.isEmpty()) {
        auto* titleLabel = CoreMemoryTypeHelpers::plainLabel(title, 14, QFont::Medium,
                                                             theme.colorScheme.onSurface, inner);
        titleLabel->setObjectName(QStringLiteral("announcementItemTitle"));
        titleLabel->setWordWrap(true);
        column->addWidget(titleLabel);
    }
    DeltaContentOptions options;
    options.content = memory.content;
    auto* content = new DeltaContent(&container, options, inner);
    content->setObjectName(QStringLiteral("announcementContent"));
    column->addWidget(content);
    if (!memory.attachments.isEmpty()) {
        column->addWidget(new CoreMemoryAttachmentsSection(
            container, texts.conversationTexts().core_memory_attachments(), memory.attachments,
            inner));
    }
    // Takes up the spare height when the content is shorter than the viewport, so the items stay
    // together at the top.
    column->addStretch(1);
    scroll_->setWidget(inner);
    outer->addWidget(scroll_);
    // This comes after setWidget() because the watcher hooks the content widget in its
    // constructor. An empty callback gets no watcher, since calling an empty std::function throws.
    // The scroll area owns the watcher, so no pointer is kept.
    if (onMetrics) {
        new MetricsWatcher(scroll_, std::move(onMetrics));
    }
}

ScrollPromptChip::ScrollPromptChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("announcementScrollPrompt"));
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    // A QWidget subclass does not draw a style sheet background by itself; this attribute turns
    // that on, and without it the chip would have no fill.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#announcementScrollPrompt{background:%1;border-radius:12px;}")
                      .arg(QColor::fromRgba(kNormalTile).name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/scroll_arrow_icon.svg"), 14, 14,
                                 QColor::fromRgba(kBlue), this));
    auto* text =
        CoreMemoryTypeHelpers::plainLabel(AppLocalizations::orEnglish(parent ? parent : this)
                                              .conversationTexts()
                                              .forced_read_scroll_prompt(),
                                          10, QFont::Medium, QColor::fromRgba(kBlue), this);
    row->addWidget(text);
    Q_UNUSED(theme);
}

// At desktop size a stretch pushes the fixed-size button to the right; otherwise the button itself
// takes the whole row.
AnnouncementFooter::AnnouncementFooter(bool desktop, QString label, QWidget* parent)
    : QWidget(parent), button_(new CommonButton(std::move(label), this)) {
    setObjectName(QStringLiteral("announcementFooter"));
    button_->setObjectName(QStringLiteral("announcementAcknowledge"));
    button_->setBgColor(QColor::fromRgba(kBlue));
    button_->setDisabledColor(QColor::fromRgba(kDisabledGrey));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (desktop) {
        button_->setButtonWidth(140);
        button_->setButtonHeight(36);
        row->addStretch(1);
        row->addWidget(button_);
    } else {
        button_->setButtonHeight(44);
        row->addWidget(button_, 1);
    }
}

// Whether the button can be pressed depends on it having a handler: one is set only if the footer
// is enabled, not busy and given a callback. Busy wins, so setState(true, true, f) shows the
// spinner and drops f, which prevents a second press during the work. Pass the callback again when
// the work ends.
void AnnouncementFooter::setState(bool enabled, bool busy, std::function<void()> onPressed) {
    button_->setIsLoading(busy);
    if (enabled && !busy && onPressed) {
        button_->setOnPressed(std::move(onPressed));
    } else {
        button_->clearOnPressed();
    }
}

// Only builds the button; the caller places it and connects its clicked signal. It carries no
// text, so the tooltip's wording is also set as the accessible name. The 20 px cross sits at (28 -
// 20) / 2 = 4 within the button.
QToolButton* announcementCloseButton(QWidget* parent) {
    const AppThemeData& theme = ThemeController::themeOf(parent);
    auto* close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("announcementClose"));
    close->setAutoRaise(true);
    const QString cancel = AppLocalizations::orEnglish(parent).cancel();
    close->setToolTip(cancel);
    close->setAccessibleName(cancel);
    close->setFixedSize(28, 28);
    auto* cross = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20,
                                theme.colorScheme.onSurface, close);
    cross->move(4, 4);
    return close;
}

// Takes the content over in both forms. The desktop form pushes a dialog route and waits for its
// result; the other hands the shell to a bottom sheet and waits for that. The route's result value
// is dropped, so a caller learns only that the modal is gone.
QCoro::Task<void> showAnnouncementModal(QWidget* context, AnnouncementModalShell* content,
                                        bool dismissible) {
    QWidget* window = context->window();
    const QSize area = window->size();
    // The size is worked out once, from the window the context is in, before any route exists.
    content->setFixedSize(content->sizeFor(area));
    if (content->isDesktop()) {
        Navigator* navigator = Navigator::of(context);
        if (!navigator) {
            // Without a navigator no route will take ownership, so the content is deleted here and
            // the task completes at once. The caller must not touch the pointer after that.
            delete content;
            co_return;
        }
        auto* route = new DialogRoute(content, QStringLiteral("announcement_modal"));
        route->setDismissible(dismissible);
        route->setBarrierColor(QColor::fromRgba(kBarrier));
        navigator->push(route);
        QCoro::Task<QVariant> closing = route->result();
        co_await closing;
        co_return;
    }
    ModalSheetOptions options;
    // The shell paints its own fill and rounded top, so the sheet stays transparent behind it; the
    // corner radius below is the one the shell draws with.
    options.backgroundColor = QColor(Qt::transparent);
    options.barrierColor = QColor::fromRgba(kBarrier);
    // Drag and outside click follow the same flag, so a modal that is not dismissible can't be
    // closed by either.
    options.enableDrag = dismissible;
    options.isDismissible = dismissible;
    options.isScrollControlled = true;
    options.useSafeArea = true;
    options.topCornerRadius = kRadius;
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context,
        [content](QWidget* sheet) {
            // Reparenting hands ownership to the sheet, and it is also what lets routeShowing find
            // the shell later as a descendant of the route's content.
            content->setParent(sheet);
            return static_cast<QWidget*>(content);
        },
        options);
    co_await shown;
}

// Call it once the content is on a route. Before that the lookup finds nothing and the guard is
// dropped without notice.
void setAnnouncementModalPopGuard(QWidget* content, std::function<bool()> mayPop) {
    if (ModalRoute* route = routeShowing(content, nullptr)) {
        route->setPopGuard(std::move(mayPop));
    }
}

bool closeAnnouncementModal(QWidget* content) {
    Navigator* navigator = nullptr;
    ModalRoute* route = routeShowing(content, &navigator);
    // The navigator is set whenever a route was found, so the short circuit also keeps a null
    // navigator from being used. It is this very route that is removed, not whichever happens to
    // be on top.
    return route && navigator->removeRoute(route);
}
