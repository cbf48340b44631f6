/*
 * Shows one page of ledger entries in one of three exclusive views: an empty text, a painted table
 * or a column of cards. rebuild() picks the view from the entry count and the window size, and
 * runs again when the language changes, when the size class flips or when the current view can't
 * take a new page in place. The table pulls its cells through callbacks that read entries_ and
 * downloadingId_ when called, so redrawing its rows is enough after a change. The cards copy their
 * entries when built, so a new page replaces them and a new download state is pushed into their
 * buttons.
 */
#include "features/deposit/presentation/offered/deposit_transaction_table.h"

#include "common_widget/tables/common_data_table.h"
#include "features/deposit/presentation/offered/deposit_row_action_button.h"
#include "features/deposit/presentation/offered/deposit_type_pill.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const char kLedgerDownloadIcon[] = "assets/svgs/file_download_icon.svg";
const char kLedgerViewIcon[] = "assets/svgs/zoom_detail_icon.svg";

// An entry without a creation time still fills its place, with a dash.
QString ledgerDate(const DepositTransaction& entry) {
    return entry.createdAt ? UtilDateTimeParser::formatDateShort(*entry.createdAt)
                           : QStringLiteral("-");
}

// A text cell drawn in its own font. The table draws a cell's text in its one font, so that
// text is drawn transparent and stays only for screen readers.
TableCell ledgerTextCell(const QString& text, QFont font, QColor color,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    TableCell cell;
    cell.text = text;
    cell.textColor = Qt::transparent;
    cell.alignment = alignment;
    // The closure holds copies of the text, font and colour because it runs long after this
    // function has returned.
    cell.paint = [text, font, color, alignment](QPainter& painter, const QRectF& rect) {
        // Without save and restore this cell's font and pen would leak into whatever the painter
        // draws next.
        painter.save();
        painter.setFont(font);
        painter.setPen(color);
        // The text is shortened with the metrics of the font it is drawn in, so the ellipsis falls
        // exactly at the cell's width.
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
        painter.drawText(rect, int(alignment), shown);
        painter.restore();
    };
    // The font passed in is ignored: the text is painted in its own font, so measuring with
    // another would give a width that doesn't match.
    cell.measure = [text, font](const QFont&) {
        return QFontMetricsF(font).horizontalAdvance(text);
    };
    return cell;
}

// An invalid colour, such as QColor(), leaves the label's palette untouched, so it keeps the
// inherited text colour. The cards use this for their title and amount.
QLabel* ledgerLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

QString formatDepositAmount(const QWidget* context, const DepositTransaction& entry,
                            const DepositLedgerUnit& unit) {
    // Zero takes the plus sign, as only amounts below zero count as negative.
    const QString sign = entry.amount < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // The absolute value keeps the sign from being written twice: -1200 gives "-", then "1,200",
    // then a space and the unit. An empty unit function falls back to the deposit's own unit text.
    return sign + PriceFormatter::groupedWhole(double(std::llabs(entry.amount))) + u' ' +
           (unit ? unit(context)
                 : AppLocalizations::orEnglish(context).depositTexts().deposit_ks());
}

DepositTransactionTable::DepositTransactionTable(QList<DepositTransaction> entries, int firstNumber,
                                                 bool filtered, EntryAction onDownload,
                                                 EntryAction onView,
                                                 std::optional<QString> downloadingId,
                                                 QWidget* parent, DepositLedgerUnit unit)
    : QWidget(parent), entries_(std::move(entries)), firstNumber_(firstNumber), filtered_(filtered),
      onDownload_(std::move(onDownload)), onView_(std::move(onView)),
      downloadingId_(std::move(downloadingId)), unit_(std::move(unit)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("depositTransactionTable"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Runs last because it needs the entries, the callbacks and layout_. The three view pointers
    // are still null here, so nothing is removed; if the widget later gets a size of the other
    // class, resizeEvent() builds the view again.
    rebuild();
}

void DepositTransactionTable::setEntries(QList<DepositTransaction> entries, int firstNumber,
                                         bool filtered) {
    // Has to be read before the move below replaces the old page.
    const bool wasEmpty = entries_.isEmpty();
    entries_ = std::move(entries);
    firstNumber_ = firstNumber;
    filtered_ = filtered;
    // Only an existing table with rows on both pages is updated in place. Cards hold copies of
    // their entries, and a switch to or from the empty text needs another widget, so those cases
    // go on to rebuild().
    if (table_ && !entries_.isEmpty() && !wasEmpty) {
        // The common case, a page switch: the painted rows are redrawn, nothing is rebuilt.
        table_->setRowCount(int(entries_.size()));
        // Two pages of equal length have the same row count, so the rows are redrawn explicitly to
        // show the new entries.
        table_->refreshRows();
        return;
    }
    rebuild();
}

void DepositTransactionTable::setDownloadingId(std::optional<QString> id) {
    // Also returns when both are empty, so clearing an id that isn't set causes no redraw.
    if (downloadingId_ == id) {
        return;
    }
    downloadingId_ = std::move(id);
    if (table_) {
        // The row callback asks isDownloading() anew for each row it builds, so the spinner moves
        // with the redraw.
        table_->refreshRows();
    } else if (cards_) {
        // Cards have no row callback, so their download buttons are looked up by the object name
        // given in buildCards(). Entries without a sourceId have no such button.
        for (auto* button :
             cards_->findChildren<DepositRowActionButton*>(QStringLiteral("depositRowDownload"))) {
            // The button's place among the results is not its row, since some rows have no
            // download button; the row comes from the property stored when the card was built.
            const int row = button->property("entryRow").toInt();
            button->setBusy(row < entries_.size() && isDownloading(entries_[row]));
        }
    }
}

// Both ids must be present and equal, so an entry without a sourceId never matches, not even while
// nothing is downloading. Entries that share a sourceId are all busy together.
bool DepositTransactionTable::isDownloading(const DepositTransaction& entry) const {
    return entry.sourceId && downloadingId_ && *entry.sourceId == *downloadingId_;
}

CommonDataTable* DepositTransactionTable::table() const {
    return table_;
}

QLabel* DepositTransactionTable::emptyLabel() const {
    return empty_;
}

QWidget* DepositTransactionTable::cards() const {
    return cards_;
}

// Rows count from zero within the page: with firstNumber_ 11, row 2 is numbered "13.".
QString DepositTransactionTable::numberText(int row) const {
    return QString::number(firstNumber_ + row) + u'.';
}

// Replaces the current view with one that fits the present entries, size and language. Texts,
// fonts and colours are resolved here and then kept by the view, so a change to them shows only
// after another rebuild.
void DepositTransactionTable::rebuild() {
    for (QWidget* old : {static_cast<QWidget*>(table_), static_cast<QWidget*>(empty_), cards_}) {
        if (old) {
            // The old view is destroyed later, once control is back in the event loop, so a
            // rebuild set off by one of its own buttons doesn't delete that button in mid-call.
            // Until then it is still a child, and hiding it keeps it from showing beside the new
            // view.
            layout_->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    // Cleared at once because the accessors, setEntries() and setDownloadingId() take a non-null
    // pointer to mean that this view is shown.
    table_ = nullptr;
    empty_ = nullptr;
    cards_ = nullptr;
    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    // Recorded even when the page is empty, so it tells the size class found at the last rebuild
    // and not that a table exists.
    asTable_ = ScreenSizeUtil::isDesktopSize(this);
    if (entries_.isEmpty()) {
        // An empty page under a filter says that nothing matched; without a filter it says that
        // there are no transactions at all.
        empty_ = ledgerLabel(filtered_ ? texts.deposit_no_match() : texts.deposit_no_transactions(),
                             AppTheme::font(theme, AppTextStyle{14, 400, 1.2}),
                             theme.colors.mutedText, this);
        empty_->setObjectName(QStringLiteral("depositLedgerEmpty"));
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setContentsMargins(0, 48, 0, 48);
        empty_->setWordWrap(true);
        layout_->addWidget(empty_, 0, Qt::AlignTop);
        return;
    }
    if (!asTable_) {
        buildCards();
        return;
    }
    // The row callback below must append its cells in this same order: number, description, date,
    // type, amount.
    const QList<CommonTableColumn> columns{
        {texts.deposit_column_no(), 6},
        {texts.deposit_column_description().toUpper(), 34},
        {texts.deposit_column_date().toUpper(), 14},
        {texts.deposit_status().toUpper(), 12},
        {texts.deposit_column_amount().toUpper(), 14},
    };
    QFont number(QStringLiteral("DejaVu Sans Mono"));
    // If the named family isn't installed, the hint makes Qt look for another fixed-width font,
    // which keeps the row numbers aligned.
    number.setStyleHint(QFont::Monospace);
    number.setPixelSize(AppTextScale::scaled(12));
    number.setWeight(QFont::DemiBold);
    const QFont description = AppTheme::font(theme, AppTextStyle{13, 600, 1.2});
    const QFont date = AppTheme::font(theme, AppTextStyle{12, 500, 1.2});
    const QFont amount = AppTheme::font(theme, AppTextStyle{13, 700, 1.2});
    const QColor muted = theme.colors.mutedText;
    const QColor ink = theme.colors.tableCellText;
    // The callback captures this and reads entries_ on each call, which is what lets setEntries()
    // swap the page without a new table. The table is a child of this widget, so the pointer stays
    // valid for as long as the table can ask for rows.
    table_ = new CommonDataTable(
        columns, int(entries_.size()),
        [this, number, description, date, amount, muted, ink](int row) {
            QList<TableCell> cells;
            // setEntries() replaces entries_ before it sets the new row count. Going from 12 rows
            // to 3, a request for row 7 in between must yield no cells instead of reading past the
            // end.
            if (row < 0 || row >= entries_.size()) {
                return cells;
            }
            const DepositTransaction& entry = entries_[row];
            cells << ledgerTextCell(numberText(row), number, ink);
            cells << ledgerTextCell(entry.description, description, ink);
            cells << ledgerTextCell(ledgerDate(entry), date, muted);
            TableCell pill;
            // The label is drawn transparent like the other cells' text, and the visible pill
            // comes from the paint closure.
            pill.text = DepositTypePill::labelOf(this, entry.type);
            pill.textColor = Qt::transparent;
            // Label and type are copied because entry refers into entries_, which the next page
            // replaces while the closures may still be held.
            const QString label = pill.text;
            const DepositTransactionType type = entry.type;
            pill.paint = [label, type](QPainter& painter, const QRectF& rect) {
                DepositPill::paintPill(painter, rect, label, DepositTypePill::backgroundOf(type),
                                       DepositTypePill::textOf(type));
            };
            // The column is measured by the whole pill, not by the bare label, which would be
            // narrower than what is painted.
            pill.measure = [label](const QFont&) {
                return qreal(DepositPill::pillSize(label).width());
            };
            cells << pill;
            cells << ledgerTextCell(formatDepositAmount(this, entry, unit_), amount, ink,
                                    Qt::AlignRight | Qt::AlignVCenter);
            return cells;
        },
        this);
    table_->setObjectName(QStringLiteral("depositLedgerTable"));
    const QString downloadTip = texts.deposit_download_receipt();
    const QString viewTip = texts.deposit_view_detail();
    table_->setTrailing(
        actionWidth,
        [this, downloadTip, viewTip](int row) {
            TableCell cell;
            if (row < 0 || row >= entries_.size()) {
                return cell;
            }
            // A copy, not a reference: the tap closures below may run after entries_ has been
            // replaced, and must still hand over the entry their row showed.
            const DepositTransaction entry = entries_[row];
            cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
            // Without a sourceId there is no request to match a download against, so the row
            // offers only the detail action.
            if (entry.sourceId) {
                TableIconAction download;
                download.iconPath = QString::fromLatin1(kLedgerDownloadIcon);
                download.tooltip = downloadTip;
                download.isLoading = isDownloading(entry);
                download.onTap = [this, entry] {
                    // The state is checked again at the tap, since a download may have begun after
                    // this cell was built; a second tap on a busy row does nothing.
                    if (onDownload_ && !isDownloading(entry)) {
                        onDownload_(entry);
                    }
                };
                cell.actions << download;
            }
            TableIconAction view;
            view.iconPath = QString::fromLatin1(kLedgerViewIcon);
            view.tooltip = viewTip;
            view.onTap = [this, entry] {
                if (onView_) {
                    onView_(entry);
                }
            };
            cell.actions << view;
            return cell;
        },
        texts.deposit_column_action().toUpper());
    table_->setHeaderColor(dataTableHeaderColor(this));
    table_->setDividerColor(dataTableDividerColor(this));
    table_->setRowPadding(QMargins(16, 19, 16, 19));
    layout_->addWidget(table_, 1);
}

// Called by rebuild() once cards_ has been cleared and the page is known to have entries. It
// builds real widgets for every row, unlike the table.
void DepositTransactionTable::buildCards() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    cards_ = new QWidget(this);
    cards_->setObjectName(QStringLiteral("depositLedgerCards"));
    auto* column = new QVBoxLayout(cards_);
    column->setContentsMargins(10, 10, 10, 0);
    column->setSpacing(10);
    for (int row = 0; row < entries_.size(); ++row) {
        const DepositTransaction entry = entries_[row];
        auto* card = new QFrame(cards_);
        card->setObjectName(QStringLiteral("depositTransactionCard"));
        // The selector names the frame itself: a bare border rule would also reach the labels
        // inside it. HexArgb keeps the border colour's transparency.
        card->setStyleSheet(
            QStringLiteral("QFrame#depositTransactionCard{border:1px solid %1;border-radius:8px;}")
                .arg(theme.colors.subtleBorder.name(QColor::HexArgb)));
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(6);
        auto* first = new QHBoxLayout;
        auto* title =
            ledgerLabel(numberText(row) + u' ' + entry.description,
                        AppTheme::font(theme, AppTextStyle{13, 600, 1.2}), QColor(), card);
        title->setWordWrap(true);
        first->addWidget(title, 1);
        first->addWidget(new DepositTypePill(entry.type, card), 0, Qt::AlignTop);
        lines->addLayout(first);
        auto* second = new QHBoxLayout;
        second->addWidget(ledgerLabel(ledgerDate(entry),
                                      AppTheme::font(theme, AppTextStyle{12, 400, 1.2}),
                                      theme.colors.mutedText, card),
                          1);
        second->addWidget(ledgerLabel(formatDepositAmount(this, entry, unit_),
                                      AppTheme::font(theme, AppTextStyle{13, 700, 1.2}), QColor(),
                                      card));
        lines->addLayout(second);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        if (entry.sourceId) {
            auto* download = new DepositRowActionButton(
                QString::fromLatin1(kLedgerDownloadIcon), texts.deposit_download_receipt(),
                [this, entry] {
                    if (onDownload_) {
                        onDownload_(entry);
                    }
                },
                isDownloading(entry), card);
            download->setObjectName(QStringLiteral("depositRowDownload"));
            // setDownloadingId() reads this row back to find the button's entry. It stays correct
            // because each new page rebuilds the cards.
            download->setProperty("entryRow", row);
            actions->addWidget(download);
        }
        auto* view = new DepositRowActionButton(
            QString::fromLatin1(kLedgerViewIcon), texts.deposit_view_detail(),
            [this, entry] {
                if (onView_) {
                    onView_(entry);
                }
            },
            false, card);
        view->setObjectName(QStringLiteral("depositRowView"));
        actions->addWidget(view);
        actions->addStretch();
        lines->addLayout(actions);
        column->addWidget(card);
    }
    // Takes up the spare height, so a short page keeps its cards at the top at their natural
    // height.
    column->addStretch();
    layout_->addWidget(cards_, 1);
}

void DepositTransactionTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Building again is costly, so it happens only when the size class flips. The empty text suits
    // both sizes and stays; the class is worked out anew when entries arrive.
    if (!entries_.isEmpty() && ScreenSizeUtil::isDesktopSize(this) != asTable_) {
        rebuild();
    }
}

void DepositTransactionTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The view keeps the words it was built with, so a new language needs a new view.
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}
