/*
 * Shows why a member import was refused: general errors as text lines, and the refused sheet rows
 * as a table with the faulty cells marked. The constructor builds the widgets without their texts,
 * and retranslate() fills in title, messages, button and table headers, once at construction and
 * again on each show. The table exists only if there are refused rows, so table_ may be null.
 * showContactImportWarningDialog() sizes the dialog from the navigator, pushes it as a route and
 * waits for the route's result.
 */
#include "features/contact_book/presentation/widgets/contact_import_warning_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/tables/reusable_table.h"
#include "features/contact_book/presentation/widgets/contact_import_dialog_title.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const ContactBookTexts& textsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).contactBookTexts();
}

// A refused cell: tinted in the error colour, its value in that colour, or an information
// mark when nothing was typed; the message is its tooltip and its description.
TableCell invalidCell(const QString& value, const QString& message, const QColor& error) {
    TableCell cell = TableCell::ofText(value);
    cell.textColor = error;
    cell.tooltip = message;
    // Only the emptiness of the value is captured, as the painter needs nothing else from it. The
    // tint is drawn in both cases, the mark just for an empty value.
    cell.paint = [empty = value.isEmpty(), error](QPainter& painter, const QRectF& rect) {
        QColor tint = error;
        tint.setAlphaF(0.12);
        painter.fillRect(rect, tint);
        if (empty) {
            // The mark shrinks with rows lower than 16 px. At full size its circle is 14 px wide,
            // the stroke runs from 7.2 to 12 px below the top and the dot sits at about 4.5 px,
            // which together form an "i".
            const qreal side = std::min<qreal>(16, rect.height());
            const QRectF mark(rect.left() + 2, rect.center().y() - side / 2, side, side);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(error, 1.4));
            painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
            painter.drawLine(QPointF(mark.center().x(), mark.top() + side * 0.45),
                             QPointF(mark.center().x(), mark.bottom() - side * 0.25));
            painter.drawPoint(QPointF(mark.center().x(), mark.top() + side * 0.28));
        }
    };
    // An empty value asks for 20 px: the mark starts 2 px from the left and is up to 16 px wide,
    // which leaves 2 px after it. Change this together with the drawing above.
    cell.measure = [value](const QFont& font) {
        return value.isEmpty() ? 20.0 : QFontMetricsF(font).horizontalAdvance(value);
    };
    return cell;
}

} // namespace

// The size is fixed from the window at opening. The width leaves 48 px free but does not go below
// 320: a window of 800 gives 752 if kMaxWidth allows it, one of 340 gives 320. The height leaves
// 96 px free and is held between 0 and kMaxHeight. rows_ is computed from check_, not from the
// moved-from parameter, so check_ has to be declared before rows_.
ContactImportWarningDialog::ContactImportWarningDialog(MemberImportCheck check, QSize window,
                                                       QWidget* parent)
    : DialogFrame(std::min(kMaxWidth, std::max(320, window.width() - 48)), parent),
      check_(std::move(check)), rows_(check_.invalidSheetRows()),
      height_(std::clamp(window.height() - 96, 0, kMaxHeight)) {
    setObjectName(QStringLiteral("contactImportWarningDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(14);
    // Created with an empty title; retranslate() sets it at the end of the constructor.
    title_ = new ContactImportDialogTitle(
        QString(), [this] { closeWith(); }, this);
    column->addWidget(title_);

    auto* messageBox = new QScrollArea(this);
    messageBox->setObjectName(QStringLiteral("contactImportWarningMessages"));
    messageBox->setWidgetResizable(true);
    messageBox->setFrameShape(QFrame::NoFrame);
    // Messages get at most 30% of the dialog height, 180 px of 600, and scroll beyond that, so a
    // long error list cannot push the table out.
    messageBox->setMaximumHeight(int(height_ * 0.3));
    auto* messages = new QWidget;
    auto* messageColumn = new QVBoxLayout(messages);
    messageColumn->setContentsMargins(0, 0, 0, 0);
    messageColumn->setSpacing(6);
    auto* first = new QHBoxLayout();
    first->setSpacing(8);
    const QColor error = ThemeController::themeOf(this).colorScheme.error;
    first->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 20, 20, error, messages), 0,
        Qt::AlignTop);
    message_ = new QLabel(messages);
    message_->setWordWrap(true);
    applyTextStyle(message_, appTextTheme(this).bodyMedium);
    first->addWidget(message_, 1);
    messageColumn->addLayout(first);
    general_ = new QLabel(messages);
    general_->setObjectName(QStringLiteral("contactImportGeneralErrors"));
    general_->setWordWrap(true);
    general_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    applyTextStyle(general_, appTextTheme(this).bodySmall);
    messageColumn->addWidget(general_);
    messageBox->setWidget(messages);
    column->addWidget(messageBox);

    if (!rows_.isEmpty()) {
        // The headers start empty and come from retranslate(). The builder reads rows_ whenever it
        // is called, so the row count passed below must match that list.
        table_ = new ReusableTable(
            {},
            [this, error](int row) {
                const ContactImportRow& line = rows_.at(row);
                QList<TableCell> cells;
                TableCell number = TableCell::ofText(QString::number(line.number));
                number.alignment = Qt::AlignCenter;
                cells << number;
                // Cells follow the numeric order of ContactImportField after the row number. The
                // titles and kColumnWidths used in retranslate() must keep the same order, or
                // values would stand under the wrong header.
                for (int index = 0; index < kContactImportFieldCount; ++index) {
                    const auto field = ContactImportField(index);
                    const QString& value = line.valueOf(field);
                    // The presence of an entry marks the cell as refused, even if its message is
                    // empty. Such a cell is still tinted but has an empty tooltip.
                    const auto refused = line.cellErrors.constFind(field);
                    if (refused == line.cellErrors.constEnd()) {
                        cells << TableCell::ofText(value);
                        continue;
                    }
                    const QString message = refused->isEmpty()
                                                ? QString()
                                                : AppLocalizationsExt::resolve_api_error(
                                                      AppLocalizations::orEnglish(this), *refused);
                    cells << invalidCell(value, message, error);
                }
                return cells;
            },
            int(rows_.size()), this);
        table_->setObjectName(QStringLiteral("contactImportWarningTable"));
        table_->setScrollable(true);
        column->addWidget(table_, 1);
    } else {
        // Without a table nothing else would take the spare height; the stretch keeps the button
        // at the bottom.
        column->addStretch(1);
    }

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    ok_ = new CommonButton(QString(), this);
    ok_->setObjectName(QStringLiteral("contactImportWarningOk"));
    ok_->setButtonWidth(117);
    ok_->setButtonHeight(44);
    ok_->setOnPressed([this] { closeWith(); });
    actions->addWidget(ok_);
    column->addLayout(actions);
    retranslate();
}

// Keeps the frame's width but replaces its height with the one computed from the window.
QSize ContactImportWarningDialog::sizeHint() const {
    return QSize(DialogFrame::sizeHint().width(), height_);
}

// Gives one translated line per general error, in the order of the check. Resolving at call time
// lets a later retranslate() produce the lines in another language.
QStringList ContactImportWarningDialog::generalLines() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QStringList lines;
    for (const MemberImportError& error : check_.generalErrors()) {
        QString line = AppLocalizationsExt::resolve_api_error(texts, error.message);
        // Only errors tied to a row get a prefix, and the number shown is one lower than the
        // stored one: a stored row of 5 is shown as 4.
        if (error.row) {
            line.prepend(textsOf(this).cb_import_row() + QString::number(*error.row - 1) +
                         QStringLiteral(": "));
        }
        lines << line;
    }
    return lines;
}

// Sets every text that depends on the language, so it may be run again at any time.
void ContactImportWarningDialog::retranslate() {
    const ContactBookTexts& texts = textsOf(this);
    title_->setTitle(texts.cb_import_warning());
    message_->setText(texts.cb_import_invalid());
    const QStringList lines = generalLines();
    general_->setText(lines.join(u'\n'));
    // An empty label would still take up a line and its spacing, so it is hidden when there are no
    // general errors.
    general_->setVisible(!lines.isEmpty());
    ok_->setText(AppLocalizations::orEnglish(this).ok_confirm());
    ok_->setAccessibleName(AppLocalizations::orEnglish(this).ok_confirm());
    if (table_) {
        // One title per table column: the row number, then the fields. kColumnWidths is indexed in
        // step and needs an entry for each title. The first header is centred like the number
        // cells below it.
        const std::array<QString, 7> titles{texts.cb_col_number(),      texts.cb_col_name(),
                                            texts.cb_col_email(),       texts.cb_col_phone(),
                                            texts.cb_col_system_role(), texts.cb_col_position(),
                                            texts.cb_col_department()};
        QList<HorizontalHeaderModel> headers;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            headers.append(HorizontalHeaderModel{titles[i], qreal(kColumnWidths[i]),
                                                 i == 0 ? Qt::Alignment(Qt::AlignCenter)
                                                        : Qt::AlignLeft | Qt::AlignVCenter});
        }
        table_->setHeaders(headers);
    }
}

// Focus is set one event-loop turn later, after the show has been handled. The button is held
// weakly, so nothing happens if the dialog is gone by then.
void ContactImportWarningDialog::showEvent(QShowEvent* event) {
    // Made before it reached the window's language.
    retranslate();
    DialogFrame::showEvent(event);
    // "OK" first: the close cross is the way out for the pointer.
    QTimer::singleShot(0, ok_, [ok = QPointer<CommonButton>(ok_)] {
        if (ok) {
            ok->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Without a navigator above the context, it returns at once and shows nothing. The check is taken
// by value and moved into the dialog, which keeps it for later retranslation.
QCoro::Task<void> showContactImportWarningDialog(QWidget* context, MemberImportCheck check) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return;
    }
    auto* dialog = new ContactImportWarningDialog(std::move(check), navigator->size());
    auto* route = new DialogRoute(dialog, QStringLiteral("contact_import_warning_dialog"));
    route->setDismissible(true);
    navigator->push(route);
    QCoro::Task<QVariant> result = route->result();
    co_await result;
}
