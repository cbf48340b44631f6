/*
 * Builds the picker's dropdown content: a search field over a virtual list of rows, or a spinner,
 * an error with retry, or a message in its place. The menu keeps no selection or query of its own;
 * taps and typed text go to the owning MemberMultiPicker, whose changes come back as refresh().
 * That picks the body from the source's state, lets the row model follow the matches and then fits
 * the height. The model reads ticks live from the owner, and the delegate paints rows and loads
 * avatar pictures on demand.
 */
#include "common_widget/type_ahead/member_picker_menu.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/images/image_decode.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/dimensions_extension.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSelectAllRowHeight = 32; // 4 + 24 + 4
constexpr int kMemberRowHeight = 40;    // 6 + 28 + 6
constexpr int kRowGap = 2;
constexpr int kListBottom = 8;
constexpr qreal kRowAvatar = 28;
constexpr qreal kRowCheck = 24;
// A fixed opaque colour for the check marks and the menu's border; it does not follow the theme,
// unlike the text and surface colours.
constexpr QRgb kMemberMenuBrand = 0xFF1D2AA6;

} // namespace

// "Select All" then the matching members; the checked state is what a screen reader hears.
class MemberPickerRowModel : public QAbstractListModel {
public:
    MemberPickerRowModel(MemberMultiPicker* owner, QObject* parent)
        : QAbstractListModel(parent), owner_(owner) {}

    // New rows only when the matches changed, so a tick keeps the list where it is.
    void follow() {
        QList<MemberChoice> rows = owner_->matchingMembers();
        // Compares id, name and profile, so a renamed member or a new photo also counts as a
        // change. A reset makes the view drop its per-row state, so it is kept for real changes.
        if (rows == rows_) {
            retick();
            return;
        }
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // The ticks changed, not the rows.
    void retick() {
        if (rowCount() > 0) {
            // The range includes row 0, because ticking a single member can also complete or break
            // "Select All".
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // The extra row is "Select All", so the count is 1 even without matches; the menu hides
        // the list in that case. Valid parents report 0 because the list is flat.
        return parent.isValid() ? 0 : int(rows_.size()) + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        const int row = index.row();
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return row == 0 ? selectAllText() : rows_.at(row - 1).name;
        }
        if (role == Qt::CheckStateRole) {
            return isTicked(row) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Checkable only describes the row. The model has no setData() of its own, so a click
        // changes nothing here; the tick changes through MemberPickerMenu::tapRow().
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }
    // Nothing is cached: the answer comes from the owner's current selection, so after a change
    // there the view only needs the dataChanged from retick().
    bool isTicked(int row) const {
        if (row == 0) {
            return owner_->isAllMatchingSelected();
        }
        return row - 1 < rows_.size() && owner_->selectedIds().contains(rows_.at(row - 1).id);
    }
    // Null for row 0 and for rows outside the list. The pointer leads into rows_ and is good only
    // until follow() replaces them.
    const MemberChoice* member(int row) const {
        return row >= 1 && row - 1 < rows_.size() ? &rows_.at(row - 1) : nullptr;
    }
    void setSelectAllText(QString text) { selectAll_ = std::move(text); }
    QString selectAllText() const { return selectAll_; }

private:
    MemberMultiPicker* owner_;
    QList<MemberChoice> rows_;
    QString selectAll_;
};

namespace {

// Paints the rows; avatar pictures are asked for only when their row is painted.
class MemberRowDelegate : public QStyledItemDelegate {
public:
    MemberRowDelegate(MemberPickerRowModel* model, MemberMultiPicker* owner, QListView* view)
        : QStyledItemDelegate(view), model_(model), owner_(owner), view_(view) {}

    // The gap below a row is part of its height: "Select All" takes 32 + 2 = 34, a member 40 + 2 =
    // 42 and the last member 40 + 8 = 48. The width of 100 is nominal; paint() works from the
    // width in option.rect.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int height = index.row() == 0 ? kSelectAllRowHeight : kMemberRowHeight;
        const bool last = index.row() == model_->rowCount() - 1;
        return {100, height + (last ? kListBottom : kRowGap)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppThemeData& theme = ThemeController::themeOf(view_);
        const int row = index.row();
        const int height = row == 0 ? kSelectAllRowHeight : kMemberRowHeight;
        // Leaves out the gap that sizeHint() added, so the hover wash and the vertical centring
        // cover the row itself.
        const QRect rowRect(option.rect.left(), option.rect.top(), option.rect.width(), height);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver) {
            QColor wash = appColors(view_).brandText;
            wash.setAlphaF(0.06);
            p->fillRect(rowRect, wash);
        }
        const qreal midY = rowRect.top() + height / 2.0;
        // QRect::right() is left + width - 1, hence the + 1. For a row 298 wide starting at 0 this
        // gives 286, so the check box begins at 262; the name starts at 12 + 28 + 10 = 50 and has
        // 262 - 8 - 50 = 204 for its text.
        const qreal right = rowRect.right() + 1 - 12;
        const QRectF check(right - kRowCheck, midY - kRowCheck / 2, kRowCheck, kRowCheck);
        const QColor brand = QColor::fromRgba(kMemberMenuBrand);
        qreal x = rowRect.left() + 12;
        if (row == 0) {
            // "Select All": the box leads, its label after it.
            CommonCheckBox::paintMark(*p, QRectF(x, midY - kRowCheck / 2, kRowCheck, kRowCheck),
                                      model_->isTicked(0), brand, theme.colorScheme.outline());
            x += kRowCheck + 5;
            const QFont font = AppTheme::font(theme, AppTextStyle{14, 600, 1.0});
            p->setFont(font);
            p->setPen(theme.colorScheme.onSurface);
            p->drawText(QRectF(x, rowRect.top(), std::max<qreal>(0, right - x), height),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        model_->selectAllText());
            p->restore();
            return;
        }
        const MemberChoice* member = model_->member(row);
        if (!member) {
            p->restore();
            return;
        }
        const QRectF disc(x, midY - kRowAvatar / 2, kRowAvatar, kRowAvatar);
        paintAvatar(*p, disc, *member);
        x += kRowAvatar + 10;
        const QFont font = AppTheme::font(theme, AppTextStyle{14, 500, 1.0});
        p->setFont(font);
        p->setPen(theme.colorScheme.onSurface);
        // The lower bound of 0 keeps a very narrow row from giving a negative text width.
        const QRectF textRect(x, rowRect.top(), std::max<qreal>(0, check.left() - 8 - x), height);
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetricsF(font).elidedText(member->name, Qt::ElideRight, textRect.width()));
        CommonCheckBox::paintMark(*p, check, model_->isTicked(row), brand,
                                  theme.colorScheme.outline());
        p->restore();
    }

private:
    void paintAvatar(QPainter& p, const QRectF& disc, const MemberChoice& member) const {
        const QImage picture = pictureOf(member.profile);
        p.setPen(Qt::NoPen);
        if (!picture.isNull()) {
            QPainterPath oval;
            oval.addEllipse(disc);
            // The inner save and restore confine the round clip to the picture, so the name and
            // check mark painted afterwards are not cut off.
            p.save();
            p.setClipPath(oval);
            paintImageFitted(p, disc, picture, CommonSvgFit::cover);
            p.restore();
            return;
        }
        // Reached while a picture is still loading as well as when there is none, so the disc with
        // the initial doubles as the placeholder.
        p.setBrush(senderAvatarColor(member.name));
        p.drawEllipse(disc);
        QString initial = QStringLiteral("?");
        if (!member.name.isEmpty()) {
            // Takes a whole grapheme, since the first QChar may be half of a surrogate pair or
            // lack its combining marks. An empty name shows "?".
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, member.name);
            const qsizetype end = finder.toNextBoundary();
            initial = member.name.left(end > 0 ? end : 1).toUpper();
        }
        QFont font = AppTheme::font(ThemeController::themeOf(view_), AppTextStyle{14, 700, 1.0});
        // Replaces the size 14 of the style: 0.35 * 28 = 9.8, rounded to 10 pixels.
        font.setPixelSize(std::max(1, qRound(0.35 * kRowAvatar)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(disc, Qt::AlignCenter, initial);
    }

    // The decoded picture of `profile` once the cache has it; asks the cache on first use.
    QImage pictureOf(const QString& profile) const {
        if (profile.isEmpty()) {
            return {};
        }
        const QString url = resolveFullFileUrl(profile);
        // Decoded pictures answer first, so repainting while scrolling does not decode again.
        if (auto found = images_.constFind(url); found != images_.constEnd()) {
            return *found;
        }
        if (!entries_.contains(url)) {
            // With no cache nothing is stored, so the next paint of the row tries again.
            std::shared_ptr<ImageCache> cache = owner_->container().read(imageCacheProvider);
            if (!cache) {
                return {};
            }
            std::shared_ptr<ImageCacheEntry> entry = cache->fetch(url);
            // Holding the shared pointer keeps the entry, and with it the changed signal, alive as
            // long as the delegate.
            entries_.insert(url, entry);
            QPointer<QListView> view = view_;
            // The view is the context object, so the connection ends with it; the delegate is the
            // view's child and goes with it too. The repaint is what swaps the initial for the
            // picture.
            QObject::connect(entry.get(), &ImageCacheEntry::changed, view_, [this, url, view] {
                if (view) {
                    decodeInto(url);
                    view->viewport()->update();
                }
            });
            // Covers an entry that already has its bytes: its picture is then used in this same
            // paint, without waiting for a change.
            decodeInto(url);
        }
        return images_.value(url);
    }
    void decodeInto(const QString& url) const {
        const std::shared_ptr<ImageCacheEntry> entry = entries_.value(url);
        // Without bytes, or with bytes that do not decode, images_ stays as it was: an earlier
        // picture remains, otherwise the initial is shown.
        if (!entry || !entry->state().hasValue()) {
            return;
        }
        const std::optional<int> side = DimensionsExtension::decodePx(view_, kRowAvatar);
        const QImage image = decodeImageBytes(entry->state().value(), side, side);
        if (!image.isNull()) {
            images_.insert(url, image);
        }
    }

    MemberPickerRowModel* model_;
    MemberMultiPicker* owner_;
    QListView* view_;
    // Mutable because painting is const and fills both maps. They belong to this delegate, so a
    // newly built menu starts with empty ones and asks the cache again.
    mutable QHash<QString, std::shared_ptr<ImageCacheEntry>> entries_;
    mutable QHash<QString, QImage> images_;
};

// Returned without a parent; the layout it is added to gives it one and with that an owner.
QLabel* centredMessage(int padding) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(padding, padding, padding, padding);
    return label;
}

} // namespace

MemberPickerMenu::MemberPickerMenu(MemberMultiPicker* owner)
    : owner_(owner), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("memberPickerMenu"));
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(0);

    spinner_ = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinner_);
    spinnerLayout->setContentsMargins(24, 24, 24, 24);
    spinnerLayout->addWidget(new AppLoadingIndicator(24, 3), 0, Qt::AlignCenter);
    layout_->addWidget(spinner_);

    errorBox_ = new QWidget;
    auto* errorLayout = new QVBoxLayout(errorBox_);
    errorLayout->setContentsMargins(16, 16, 16, 16);
    errorLayout->setSpacing(8);
    message_ = centredMessage(0);
    errorLayout->addWidget(message_);
    auto* retry = new QPushButton;
    retry->setProperty("variant", QStringLiteral("text"));
    retry->setCursor(Qt::PointingHandCursor);
    connect(retry, &QPushButton::clicked, this, [this] { owner_->retry(); });
    retry_ = retry;
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    layout_->addWidget(errorBox_);

    search_ = new CommonSearchField;
    search_->setFieldHeight(41);
    // Filled in before the change callback is installed, so restoring the owner's query does not
    // report as typing.
    search_->setText(owner_->query());
    search_->setOnChanged([this](const QString& text) { owner_->setQuery(text); });
    search_->setOnClear([this] {
        // The field and the owner's query are cleared separately; should the query already be
        // empty, setQuery() returns early.
        search_->setText(QString());
        owner_->setQuery(QString());
    });
    auto* searchBox = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(8, 8, 8, 4);
    searchLayout->addWidget(search_);
    layout_->addWidget(searchBox);

    noMatch_ = centredMessage(24);
    layout_->addWidget(noMatch_);

    list_ = new QListView;
    list_->setObjectName(QStringLiteral("memberPickerList"));
    list_->setFrameShape(QFrame::NoFrame);
    // The check marks stand for the choice, so the view's own selection is off. Without a focus
    // policy, a click on a row leaves the keyboard focus in the search field.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setMouseTracking(true);
    // Rows differ in height (34, 42 and 48), so the view must not reuse the first row's size for
    // the others.
    list_->setUniformItemSizes(false);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAttribute(Qt::WA_Hover);
    model_ = new MemberPickerRowModel(owner_, this);
    list_->setModel(model_);
    list_->setItemDelegate(new MemberRowDelegate(model_, owner_, list_));
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { tapRow(index.row()); });
    layout_->addWidget(list_);

    // Texts come first because refresh() ends by measuring the parts, and the message height
    // depends on its text. Both need the widgets and the model created above.
    retranslate();
    refresh();
}

int MemberPickerMenu::rowCount() const {
    return model_->rowCount();
}

void MemberPickerMenu::tapRow(int row) {
    if (row == 0) {
        owner_->selectAll();
    } else if (const MemberChoice* member = model_->member(row)) {
        // A copy, because toggleMember() leads back to refresh(), where the model may replace the
        // rows that `member` points into.
        const QString id = member->id;
        owner_->toggleMember(id);
    }
}

void MemberPickerMenu::refresh() {
    const AsyncValue<QList<MemberChoice>>& source = owner_->source();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A reload that still has earlier members keeps showing them; the spinner is for loading with
    // nothing to show. An error takes over only once loading has ended, even if old members exist,
    // so a running retry leaves the error view.
    if (source.isLoading() && !source.hasValue()) {
        body_ = Body::loading;
    } else if (source.hasError() && !source.isLoading()) {
        body_ = Body::error;
    } else if (!source.hasValue() || source.value().isEmpty()) {
        body_ = Body::empty;
    } else {
        body_ = Body::members;
    }
    spinner_->setVisible(body_ == Body::loading);
    errorBox_->setVisible(body_ == Body::error);
    // The error is read only in this state, where hasError() has been checked.
    if (body_ == Body::error) {
        const AsyncError& error = source.error();
        message_->setText(AppLocalizationsExt::resolve_error(texts, error.exception, std::nullopt));
    }
    // Hides the padded box around the field, not just the field, so its margins take no room
    // either.
    search_->parentWidget()->setVisible(body_ == Body::members);
    const AppThemeData& theme = ThemeController::themeOf(this);
    applyTextColor(message_, AppTextColorRole::error);
    message_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.0}));
    applyTextColor(noMatch_, AppTextColorRole::onSurfaceVariant);
    noMatch_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.0}));

    const bool members = body_ == Body::members;
    const bool anyMatch = members && !owner_->matchingMembers().isEmpty();
    // One label serves two cases: a source without members and a query that matches none. In the
    // second case the search field stays, so the query can be changed.
    noMatch_->setVisible(body_ == Body::empty || (members && !anyMatch));
    list_->setVisible(anyMatch);
    // The model has to be current before fitHeight() adds up its rows, and the visibilities above
    // decide which parts it counts.
    model_->follow();
    fitHeight();
}

void MemberPickerMenu::fitHeight() {
    int content = 0;
    // isVisibleTo() tells whether the part would show once the menu does. Plain isVisible() is
    // false while the menu is still being built, and the constructor already gets here.
    if (list_->isVisibleTo(this)) {
        for (int row = 0; row < model_->rowCount(); ++row) {
            content += list_->sizeHintForRow(row);
        }
        list_->setFixedHeight(content);
    }
    layout_->activate();
    setMaximumHeight(MemberMultiPicker::kMenuMaxHeight);
    // The list gives way when the menu would pass its limit.
    int others = 2;
    // The 2 is the layout's top and bottom margin of 1 each. Hidden parts are skipped, so only the
    // current body counts.
    for (QWidget* part :
         {spinner_, errorBox_, search_->parentWidget(), static_cast<QWidget*>(noMatch_)}) {
        if (part->isVisibleTo(this)) {
            others += part->sizeHint().height();
        }
    }
    if (list_->isVisibleTo(this)) {
        // Three members need 34 + 42 + 42 + 48 = 166 and fit. Ten need 34 + 9 * 42 + 48 = 460; if
        // the other parts took 55, the list would get 360 - 55 = 305 and scroll.
        list_->setFixedHeight(
            std::max(0, std::min(content, MemberMultiPicker::kMenuMaxHeight - others)));
    }
    updateGeometry();
    layout_->activate();
    // A changed height can change where the box belongs beside the trigger, so it is placed again
    // after the layout has settled.
    owner_->dropdown()->reposition();
}

void MemberPickerMenu::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    search_->setHintText(texts.search_member());
    // The constructor stores a QPushButton in retry_, which is what makes this cast valid.
    static_cast<QPushButton*>(retry_)->setText(texts.retry());
    noMatch_->setText(texts.no_members_found());
    model_->setSelectAllText(texts.select_all());
    // setSelectAllText() emits no model signal, so the view has to be told to repaint.
    list_->viewport()->update();
}

void MemberPickerMenu::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is 0.3 wide and centred on the path, reaching 0.15 outwards; the inset of 0.25
    // keeps it inside the widget. The layout's margin of 1 keeps the children off it.
    const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    p.fillPath(path, theme.colorScheme.surface);
    p.setPen(QPen(QColor::fromRgba(kMemberMenuBrand), 0.3));
    p.drawPath(path);
}

void MemberPickerMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The error message is built in refresh() and not in retranslate(), and translated texts
        // may need another height.
        refresh();
    }
    QWidget::changeEvent(event);
}
