/*
 * Shows a searchable list of languages to translate into and hands the confirmed one to a
 * callback. Search text and row clicks are not kept here: they go to the picker provider, whose
 * listener filters the loaded languages again and updates the rows and the button. The languages
 * come from a second provider and stay in loaded_, so filtering needs no new load. Submitting
 * awaits the callback, has the choice remembered if that succeeded, and then closes the sheet with
 * the language code as its result.
 */
#include "features/translate/presentation/widgets/translate_language_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/translate/presentation/providers/translate_picker_notifier.h"
#include "features/translate/presentation/translate_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/translate_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kFlagSize(24, 18);
constexpr int kRadioSide = 18;
constexpr int kRadioDot = 6;
// Both ring colours are ARGB with full alpha, since paint reads them with QColor::fromRgba, which
// takes the alpha from the top byte.
constexpr QRgb kRadioRingLight = 0xFFC4C9D2;
constexpr QRgb kRadioRingDark = 0xFF5A6270;

} // namespace

void TranslateLanguageListModel::setLanguages(QList<TranslationLanguage> languages,
                                              std::optional<QString> selectedCode) {
    // With the same languages only the check marks can differ. Sending dataChanged then repaints
    // the rows in place, while a model reset would make the view drop its scroll position and
    // current row on each click.
    if (languages == languages_) {
        if (selectedCode != selectedCode_) {
            selectedCode_ = std::move(selectedCode);
            // An empty list has no first or last row to name, so the signal is left out. Otherwise
            // the whole range is reported, which covers both the row that lost the mark and the
            // one that gained it.
            if (!languages_.isEmpty()) {
                emit dataChanged(index(0), index(int(languages_.size()) - 1), {Qt::CheckStateRole});
            }
        }
        return;
    }
    beginResetModel();
    languages_ = std::move(languages);
    selectedCode_ = std::move(selectedCode);
    endResetModel();
}

int TranslateLanguageListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a row asked for its own children reports none.
    return parent.isValid() ? 0 : int(languages_.size());
}

QVariant TranslateLanguageListModel::data(const QModelIndex& index, int role) const {
    // An index kept from a longer, unfiltered list can point past the end; it gets an empty value
    // instead of reaching into the list.
    if (!index.isValid() || index.row() >= languages_.size()) {
        return {};
    }
    const TranslationLanguage& language = languages_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return language.name;
    case Qt::CheckStateRole:
        // An empty optional equals no code, so every row is unchecked while nothing is chosen.
        return selectedCode_ == language.code ? Qt::Checked : Qt::Unchecked;
    case codeRole:
        return language.code;
    case flagRole:
        return language.flagAsset();
    default:
        return {};
    }
}

Qt::ItemFlags TranslateLanguageListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // The check mark is for reading only. The model does not override setData, so the base class
    // refuses the toggle a click would attempt, and the choice goes through the picker instead.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

void TranslateLanguageRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const QWidget* view = option.widget;
    const AppThemeData& theme = ThemeController::themeOf(view);
    const bool dark = theme.colorScheme.brightness == AppBrightness::dark;
    // The item is taller than the visible row: of its 48 px the lowest 8 stay unpainted as the gap
    // to the next row, so the hover tint does not touch the neighbour.
    const QRect row = option.rect.adjusted(0, 0, 0, -rowGap);
    // The view paints its rows with one painter, so pen, brush, font and render hint are put back
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) {
        QColor hover = theme.colorScheme.onSurface;
        hover.setAlphaF(0.05);
        painter->setPen(Qt::NoPen);
        painter->setBrush(hover);
        painter->drawRoundedRect(row, 6, 6);
    }
    // The flag is rendered for the screen's pixel density, so it stays sharp on scaled displays;
    // without a widget the density counts as 1.
    const qreal ratio = view ? view->devicePixelRatioF() : 1.0;
    const QRect flag(QPoint(row.left() + 8, row.center().y() - kFlagSize.height() / 2), kFlagSize);
    const QPixmap picture = SvgPixmap::render(
        index.data(TranslateLanguageListModel::flagRole).toString(), kFlagSize, ratio);
    if (!picture.isNull()) {
        painter->drawPixmap(flag, picture);
    }
    const QRect radio(QPoint(row.right() - 8 - kRadioSide, row.center().y() - kRadioSide / 2),
                      QSize(kRadioSide, kRadioSide));
    // QRect::right() is the last pixel inside, not the one after it. In a row 300 px wide starting
    // at 0 the flag covers 8 to 31, the name 44 to 261 and the radio dot 273 to 290.
    const QRect name(QPoint(flag.right() + 13, row.top()), QPoint(radio.left() - 12, row.bottom()));
    QFont font = option.font;
    font.setPixelSize(AppTextScale::scaled(14));
    painter->setFont(font);
    painter->setPen(theme.colorScheme.onSurface);
    // The text is measured with the scaled font it is drawn in; measuring with option.font would
    // cut it at the wrong place.
    painter->drawText(
        name, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, name.width()));
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.colorScheme.primary);
        painter->drawEllipse(radio);
        painter->setBrush(Qt::white);
        painter->drawEllipse(QRectF(radio).center(), kRadioDot / 2.0, kRadioDot / 2.0);
    } else {
        painter->setPen(QPen(QColor::fromRgba(dark ? kRadioRingDark : kRadioRingLight), 1.5));
        painter->setBrush(Qt::NoBrush);
        // The 1.5 px pen straddles the outline, so half of it, 0.75, is taken off each side. The
        // ring then ends exactly at the 18 px square, as large as the filled dot of the chosen
        // row.
        painter->drawEllipse(QRectF(radio).adjusted(0.75, 0.75, -0.75, -0.75));
    }
    painter->restore();
}

QSize TranslateLanguageRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    // As wide as the list shows, so the radio dot sits at its right edge.
    const auto* view = qobject_cast<const QListView*>(option.widget);
    // The viewport leaves out a visible vertical scroll bar, so the row does not run beneath it.
    // The height is 40 + 8 = 48 px, of which paint uses 40.
    return {view ? view->viewport()->width() : option.rect.width(), rowHeight + rowGap};
}

TranslateLanguageSheet::TranslateLanguageSheet(
    ProviderContainer& container, std::function<QCoro::Task<bool>(QString code)> onSelected,
    std::optional<QString> title, QWidget* parent)
    : QWidget(parent), container_(container), onSelected_(std::move(onSelected)) {
    setObjectName(QStringLiteral("translateLanguageSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const TranslateTexts& words = texts.translateTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, title ? 16 : 12, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    if (title) {
        auto* heading = new ElidedLabel(*title, this);
        heading->setObjectName(QStringLiteral("translateLanguageSheetTitle"));
        applyTextStyle(heading, AppTextStyle{16, 600});
        header->addWidget(heading, 1);
    } else {
        header->addStretch(1);
    }
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close->setObjectName(QStringLiteral("translateLanguageSheetClose"));
    close->setIconSize(22);
    close->setIconColor(theme.colorScheme.error);
    // Closing pops without a value, unlike submit, which pops the chosen code, so the opener can
    // tell the two apart.
    close->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    header->addWidget(close);
    column->addLayout(header);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("translateLanguageSearch"));
    search_->setPlaceholderText(words.search_language());
    search_->setAccessibleName(words.search_language());
    search_->setMinimumHeight(40);
    column->addWidget(search_);

    area_ = new AsyncValueWidget(this);
    area_->setObjectName(QStringLiteral("translateLanguageArea"));
    // Retry only invalidates the provider; what it delivers next arrives through the listener on
    // it below.
    area_->setOnRetry([this] { container_.invalidate(translationLanguagesProvider); });
    column->addWidget(area_, 1);

    button_ = new CommonButton(words.translate_button(), this);
    button_->setObjectName(QStringLiteral("translateLanguageSubmit"));
    button_->setFixedHeight(50);
    // A QCoro task starts running at once and goes on after its handle is dropped, so the press
    // handler need not wait for it.
    button_->setOnPressed([this] {
        QCoro::Task<void> submitting = submit();
        Q_UNUSED(submitting);
    });
    column->addWidget(button_);

    // The picker's state first: the list and the button both read it.
    container_.listen(
        translatePickerProvider, this,
        [this](const TranslatePickerState&) {
            showLanguages();
            refreshButton();
        },
        false);
    container_.listen(pickerSubmittingProvider, this, [this](const bool&) { refreshButton(); });
    // Typing only changes the picker's query. The rows follow through the picker listener above,
    // the same way as after a click.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& query) {
        container_.read(translatePickerProvider).setQuery(query);
    });
    container_.listen(
        translationLanguagesProvider, this,
        [this](const AsyncValue<QList<TranslationLanguage>>& value) {
            // A value that carries an error counts as no languages, even if older data is still
            // attached, so the button is not judged by a list that failed to load.
            loaded_ = value.hasValue() && !value.hasError() ? value.value()
                                                            : QList<TranslationLanguage>();
            area_->setValue<QList<TranslationLanguage>>(
                value, [this](const QList<TranslationLanguage>&) {
                    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
                    auto* pages = new QStackedWidget;
                    list_ = new QListView(pages);
                    list_->setObjectName(QStringLiteral("translateLanguageList"));
                    list_->setAccessibleName(texts.translateTexts().translate_to_language());
                    list_->setFrameShape(QFrame::NoFrame);
                    list_->setMouseTracking(true);
                    // The delegate gives each row the same size, so the view may measure one for
                    // all. Adjust lays the rows out again on a resize, which makes them ask for
                    // the new viewport width.
                    list_->setUniformItemSizes(true);
                    list_->setResizeMode(QListView::Adjust);
                    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    // The chosen row is marked by the check state from the picker, so the view's
                    // own selection would be a second, competing mark.
                    list_->setSelectionMode(QAbstractItemView::NoSelection);
                    list_->setCursor(Qt::PointingHandCursor);
                    list_->viewport()->setAutoFillBackground(false);
                    list_->setStyleSheet(QStringLiteral("background:transparent;"));
                    // The model belongs to the sheet and is made once; a list built later takes
                    // over the same one. The list itself is held by a QPointer, which turns null
                    // when the list is deleted.
                    if (!model_) {
                        model_ = new TranslateLanguageListModel(this);
                    }
                    list_->setModel(model_);
                    // A view does not own its delegate, so the list is made its parent and frees
                    // it.
                    list_->setItemDelegate(new TranslateLanguageRowDelegate(list_));
                    // The row's code is passed on, not its number, because the row numbers change
                    // with each search.
                    const auto choose = [this](const QModelIndex& index) {
                        container_.read(translatePickerProvider)
                            .selectLanguage(
                                index.data(TranslateLanguageListModel::codeRole).toString());
                    };
                    connect(list_, &QListView::clicked, this, choose);
                    // activated brings in the keyboard, which clicked does not report.
                    connect(list_, &QListView::activated, this, choose);
                    // The order matters: showLanguages turns to page 0 for the list and page 1 for
                    // the text shown when nothing matches.
                    pages->addWidget(list_);
                    auto* empty = new QLabel(texts.translateTexts().no_languages_found(), pages);
                    empty->setObjectName(QStringLiteral("translateLanguageEmpty"));
                    empty->setAlignment(Qt::AlignCenter);
                    applyTextColor(empty, AppTextColorRole::mutedText);
                    pages->addWidget(empty);
                    return pages;
                });
            showLanguages();
            refreshButton();
        },
        true);
    showLanguages();
    refreshButton();
}

TranslateLanguageSheet::~TranslateLanguageSheet() = default;

void TranslateLanguageSheet::showLanguages() {
    // The list and model exist only once the area has built its content; until then there is
    // nothing to fill.
    if (!model_ || !list_) {
        return;
    }
    const TranslatePickerState& picker = container_.read(translatePickerProvider).state();
    const QList<TranslationLanguage> shown = picker.filter(loaded_);
    // The selection is passed on even if the search hides its row. With "fr" chosen and a query
    // that leaves only "de", no row is checked, yet "fr" stays chosen.
    model_->setLanguages(shown, picker.selectedCode);
    if (auto* pages = qobject_cast<QStackedWidget*>(list_->parentWidget())) {
        pages->setCurrentIndex(shown.isEmpty() ? 1 : 0);
    }
}

void TranslateLanguageSheet::refreshButton() {
    const bool submitting = container_.read(pickerSubmittingProvider).state();
    // The check runs against all loaded languages, not the filtered rows, so a search does not by
    // itself take the choice away.
    const bool can = container_.read(translatePickerProvider).state().canSubmitFor(loaded_);
    button_->setIsLoading(submitting);
    button_->setEnabled(can && !submitting);
}

QCoro::Task<void> TranslateLanguageSheet::submit() {
    const std::optional<QString> code =
        container_.read(translatePickerProvider).state().selectedCode;
    // Nothing to submit: the submitting flag has not been raised yet, so there is nothing to undo.
    if (!code || !onSelected_) {
        co_return;
    }
    // The sheet can be deleted while a task is awaited, so members are out of reach until this
    // pointer has been checked after each co_await. The container is taken as a local pointer for
    // the same reason.
    const QPointer<TranslateLanguageSheet> self(this);
    ProviderContainer* container = &container_;
    container->read(pickerSubmittingProvider).set(true);
    // The callback may be a coroutine lambda, whose captures live in the function object. This
    // copy sits in the coroutine frame and keeps them alive even if the sheet and its onSelected_
    // go away.
    const std::function<QCoro::Task<bool>(QString)> onSelected = onSelected_;
    QCoro::Task<bool> translating = onSelected(*code);
    const bool succeeded = co_await translating;
    if (!self) {
        co_return;
    }
    if (succeeded) {
        QCoro::Task<void> remembering =
            container->read(translatePickerProvider).rememberSelection();
        co_await remembering;
        if (!self) {
            co_return;
        }
    }
    // The flag drops after success and failure alike. After a failure the sheet stays open with
    // the choice intact, ready for another try.
    container->read(pickerSubmittingProvider).set(false);
    if (succeeded) {
        if (Navigator* navigator = Navigator::of(self.data())) {
            // The code read at the start is returned, so a row clicked in the meantime does not
            // change the answer.
            navigator->pop(*code);
        }
    }
}
