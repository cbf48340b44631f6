/*
 * Builds and runs the panel that a select dropdown shows while open. refresh() carries data from
 * the owner to the screen: it asks for the options matching the query, puts them in the model,
 * picks the page to show and sizes the panel. Typing in the search box calls it again, and the
 * delegate paints rows straight from the model's option list. Clicks, Enter and Space end in
 * chooseRow(), which hands the option back to the owner. The keyboard's row is the list's current
 * index, kept apart from the chosen value.
 */
#include "common_widget/dropdowns/common_select_menu.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/popup_accessible.h"
#include "common_widget/fields/common_text_field.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRowPadding = 12;
constexpr int kRowHeight = 44; // 12 + 20 + 12
constexpr int kDivider = 1;
constexpr qreal kCommonSelectMenuCheck = 18;
constexpr QRgb kSearchHint = 0xFF9E9E9E;

} // namespace

// The visible options of the open menu.
class CommonSelectOptionModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A full reset makes the view drop its current index, so the keyboard's row is forgotten after
    // each change of the search text and the next Down starts again at the first row.
    void reset(QList<CommonSelectOption> options, QString value) {
        beginResetModel();
        options_ = std::move(options);
        value_ = std::move(value);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(options_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= options_.size()) {
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return options_.at(index.row()).label;
        }
        return {};
    }
    const QList<CommonSelectOption>& options() const { return options_; }
    // Compares labels, not ids, so two shown options with the same label would both be drawn as
    // selected. A row outside the list counts as not selected.
    bool isSelected(int row) const {
        return row >= 0 && row < options_.size() && options_.at(row).label == value_;
    }

private:
    QList<CommonSelectOption> options_;
    QString value_;
};

namespace {

// Paints one option row: leading, label, check when selected, divider below.
class OptionDelegate : public QStyledItemDelegate {
public:
    OptionDelegate(CommonSelectOptionModel* model, QWidget* view)
        : QStyledItemDelegate(view), model_(model), view_(view) {}

    // Rows are 45 pixels high, the last one 44 because no divider follows it. paint() and
    // fitHeight() count on the same sizes, and the shorter last row is why the list must not
    // assume uniform item sizes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const bool last = index.row() == model_->rowCount() - 1;
        return {100, kRowHeight + (last ? 0 : kDivider)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppThemeData& theme = ThemeController::themeOf(view_);
        const QColor brand = appColors(view_).brandText;
        const int row = index.row();
        const CommonSelectOption& item = model_->options().at(row);
        const bool selected = model_->isSelected(row);
        const QRect rowRect(option.rect.left(), option.rect.top(), option.rect.width(), kRowHeight);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The keyboard's row shows while the focus stays in the search box too.
        const bool current = index == static_cast<QAbstractItemView*>(view_)->currentIndex();
        if ((option.state & QStyle::State_MouseOver) || current) {
            QColor wash = brand;
            wash.setAlphaF((option.state & QStyle::State_MouseOver) ? 0.08 : 0.05);
            p->fillRect(rowRect, wash);
        }
        qreal x = rowRect.left() + kRowPadding;
        if (!item.leading.isNull()) {
            const QRectF lr(x, rowRect.center().y() + 0.5 - item.leading.size.height() / 2,
                            item.leading.size.width(), item.leading.size.height());
            item.leading.paint(*p, lr);
            x += item.leading.size.width() + 8;
        }
        // QRect::right() is the last pixel inside, hence the + 1. For a selected row 200 wide
        // starting at 0 with no leading picture, right is 188, the check covers 170 to 188, right
        // drops to 162 and the text gets 150 from x = 12.
        qreal right = rowRect.right() + 1 - kRowPadding;
        if (selected) {
            const QRectF cr(right - kCommonSelectMenuCheck,
                            rowRect.center().y() + 0.5 - kCommonSelectMenuCheck / 2,
                            kCommonSelectMenuCheck, kCommonSelectMenuCheck);
            CommonSvg::paint(*p, cr, QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"),
                             brand);
            right -= kCommonSelectMenuCheck + 8;
        }
        const QFont font = AppTheme::font(theme, AppTextStyle{14, selected ? 600 : 400, 1.0});
        p->setFont(font);
        p->setPen(selected ? brand : theme.colorScheme.onSurface);
        // A wide leading picture in a narrow menu can push x past right; the floor of 0 keeps the
        // width from going negative.
        const QRectF textRect(x, rowRect.top(), std::max<qreal>(0, right - x), rowRect.height());
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetricsF(font).elidedText(item.label, Qt::ElideRight, textRect.width()));
        if (row < model_->rowCount() - 1) {
            p->fillRect(QRect(rowRect.left(), rowRect.bottom() + 1, rowRect.width(), kDivider),
                        theme.colorScheme.outlineVariant());
        }
        p->restore();
    }

private:
    CommonSelectOptionModel* model_;
    QWidget* view_;
};

} // namespace

CommonSelectMenu::CommonSelectMenu(CommonSelectDropdown* owner, std::function<void()> close)
    : owner_(owner), close_(std::move(close)) {
    setObjectName(QStringLiteral("commonSelectMenu"));
    auto* column = new QVBoxLayout(this);
    // These margins are the 2 that fitHeight() adds, and they keep the children off the outline
    // drawn in paintEvent().
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    // Decided once, when the menu is made. A null search_ later means there is no search box, and
    // the focus, the height limit and the event filter depend on it.
    if (owner->searchHint_) {
        search_ = new CommonTextField(this);
        search_->setFieldHeight(40);
        search_->setHintText(*owner->searchHint_);
        search_->setHintStyle(13, QColor::fromRgba(kSearchHint));
        search_->setSuffixIcon(new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 20, 20));
        search_->setTextInputAction(TextInputAction::done);
        auto* wrap = new QVBoxLayout;
        // Top 10 and bottom 4 make the 14 in fitHeight(), beside the field height of 40; change
        // them together.
        wrap->setContentsMargins(10, 10, 10, 4);
        wrap->addWidget(search_);
        column->addLayout(wrap);
        // refresh() uses the model, list and stack created further down, so the field's text must
        // not change before the constructor has made them.
        connect(search_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
            query_ = text;
            refresh();
        });
        search_->lineEdit()->installEventFilter(this);
        connect(search_, &CommonTextField::submitted, this, [this] {
            if (list_->currentIndex().isValid()) {
                chooseRow(list_->currentIndex().row());
            }
        });
    }
    stack_ = new QStackedLayout;
    loadingPage_ = new QWidget(this);
    auto* loadingLayout = new QVBoxLayout(loadingPage_);
    loadingLayout->setContentsMargins(0, 16, 0, 16);
    loadingLayout->addWidget(new AppLoadingIndicator(35, 3), 0, Qt::AlignCenter);
    auto* emptyPage = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(12, 16, 12, 16);
    emptyLabel_ = new QLabel(emptyPage);
    emptyLayout->addWidget(emptyLabel_);
    list_ = new CommonSelectOptionView(this);
    list_->setObjectName(QStringLiteral("commonSelectOptions"));
    list_->installEventFilter(this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    list_->setUniformItemSizes(false);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Selection is not used: the chosen option comes from the model's value and the keyboard's row
    // from the current index, which still moves under NoSelection.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    model_ = new CommonSelectOptionModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new OptionDelegate(model_, list_));
    // setModel() creates the selection model, so this connection has to follow it. The whole
    // viewport is repainted because the wash must leave the old row as well as reach the new one.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                list_->viewport()->update();
                popup_accessible::notifyFocus(list_, current.row());
            });
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    stack_->addWidget(loadingPage_);
    stack_->addWidget(emptyPage);
    stack_->addWidget(list_);
    column->addLayout(stack_, 1);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        retranslate();
        update();
    });
    // Order matters: retranslate() sets the label's font, which fitHeight(), called from
    // refresh(), measures.
    retranslate();
    refresh();
}

void CommonSelectMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a shown menu can take the focus from its trigger.
    if (search_) {
        search_->setFocus(Qt::PopupFocusReason);
    } else {
        list_->setFocus(Qt::PopupFocusReason);
    }
}

QList<CommonSelectOption> CommonSelectMenu::shownOptions() const {
    return model_->options();
}

bool CommonSelectMenu::isRowSelected(int row) const {
    return model_->isSelected(row);
}

// The row counts the filtered options, not the owner's full list; numbers out of range are
// ignored.
void CommonSelectMenu::chooseRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    owner_->choose(model_->options().at(row));
}

// The spinner appears only when there is nothing to list, so options already present stay usable
// during loading. The model and body_ must be set before fitHeight(), which reads both.
void CommonSelectMenu::refresh() {
    const QList<CommonSelectOption> visible = owner_->visibleOptions(query_);
    model_->reset(visible, owner_->value_);
    if (visible.isEmpty()) {
        body_ = owner_->loading_ ? Body::loading : Body::empty;
    } else {
        body_ = Body::options;
    }
    stack_->setCurrentWidget(body_ == Body::loading ? loadingPage_
                             : body_ == Body::empty ? emptyLabel_->parentWidget()
                                                    : static_cast<QWidget*>(list_));
    fitHeight();
}

// Fixes the height to the content, up to a limit beyond which the list scrolls. Three options
// without search give 3 * 45 - 1 = 134, plus 2 for the margins: 136. Six give 271 and are cut to
// 260. With search, 54 more is counted and the limit is 314.
void CommonSelectMenu::fitHeight() {
    const int maxHeight = search_ ? kMaxHeightWithSearch : kMaxHeight;
    const int searchHeight = search_ ? 40 + 14 : 0;
    int bodyHeight = 0;
    if (body_ == Body::options) {
        const int rows = model_->rowCount();
        bodyHeight = rows * (kRowHeight + kDivider) - kDivider;
    } else if (body_ == Body::loading) {
        bodyHeight = 35 + 32;
    } else {
        // The label is not polished yet while hidden; count its padding directly.
        bodyHeight = QFontMetrics(emptyLabel_->font()).height() + 32;
    }
    const int total = std::min(maxHeight, searchHeight + bodyHeight + 2);
    setFixedHeight(total);
    // During construction the menu has no parent yet and this step is skipped; later the
    // surrounding box has to follow the new height.
    if (QWidget* box = parentWidget()) {
        box->adjustSize();
    }
}

// Also reapplies the font and colour, so theme changes come here too. Text and theme are looked up
// through owner_, which works in the constructor as well, where the menu has no parent.
void CommonSelectMenu::retranslate() {
    emptyLabel_->setText(AppLocalizations::orEnglish(owner_).no_data_available());
    const AppThemeData& theme = ThemeController::themeOf(owner_);
    emptyLabel_->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.0}));
    applyTextColor(emptyLabel_, AppTextColorRole::onSurfaceVariant);
}

void CommonSelectMenu::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen's width of 0.5, so the outline stays inside the widget instead of
    // being clipped at its edge.
    const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    p.fillPath(path, theme.colorScheme.surface);
    p.setPen(QPen(theme.colorScheme.outline(), 0.5));
    p.drawPath(path);
}

void CommonSelectMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

bool CommonSelectMenu::eventFilter(QObject* watched, QEvent* event) {
    // Space chooses the keyboard's row, as Enter does.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && list_->currentIndex().isValid()) {
        chooseRow(list_->currentIndex().row());
        return true;
    }
    // Up and Down in the search box move through the options.
    if (search_ && watched == search_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && model_->rowCount() > 0) {
            // With no current row this is -1: Down gives 0, and Up gives -2, clamped to 0. At the
            // last of five rows Down stays at 4. The key is consumed here; with no rows it goes on
            // to the line edit.
            const int current = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
            const int next =
                std::clamp(current + (key == Qt::Key_Down ? 1 : -1), 0, model_->rowCount() - 1);
            list_->setCurrentIndex(model_->index(next));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
