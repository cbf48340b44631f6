/*
 * Builds a read-only card for one ledger entry and can show it inside a DepositSheet. The
 * constructor lays out the whole content once from the entry it is given, inside a scroll area so
 * that a long description stays reachable. The static open() creates both the sheet and this
 * widget, then waits until the sheet's task finishes.
 */
#include "features/deposit/presentation/widgets/deposit_transaction_detail_sheet.h"

#include "features/deposit/presentation/offered/deposit_detail_line.h"
#include "features/deposit/presentation/offered/deposit_transaction_table.h"
#include "features/deposit/presentation/offered/deposit_type_pill.h"
#include "features/deposit/presentation/widgets/deposit_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// The entry is moved into entry_ first, and the rows below read entry_, because the moved-from
// parameter no longer holds reliable values.
DepositTransactionDetailSheet::DepositTransactionDetailSheet(DepositTransaction entry,
                                                             QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)) {
    setObjectName(QStringLiteral("depositTransactionDetail"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // The page starts without a parent; setWidget() at the end hands it to the scroll area, which
    // then owns it.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QFrame(page);
    box->setObjectName(QStringLiteral("depositDetailBox"));
    // The selector names this one frame. QLabel is a QFrame too, so a bare QFrame rule would also
    // give the labels inside the box this background and radius.
    box->setStyleSheet(QStringLiteral("QFrame#depositDetailBox{background:%1;border-radius:8px;}")
                           .arg(theme.colorScheme.surfaceContainerLow().name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* description = new QLabel(entry_.description, box);
    description->setObjectName(QStringLiteral("depositDetailDescription"));
    description->setWordWrap(true);
    description->setFont(AppTheme::font(theme, AppTextStyle{14, 600, 1.2}));
    // The description takes all the spare width and wraps, while the pill keeps its own width and
    // stays level with the first lines.
    head->addWidget(description, 1);
    head->addWidget(new DepositTypePill(entry_.type, box), 0, Qt::AlignTop);
    column->addLayout(head);
    // An entry without a creation time keeps its date row, with an empty value.
    column->addWidget(new DepositDetailLine(
        texts.deposit_column_date(),
        entry_.createdAt ? UtilDateTimeParser::formatDateShort(*entry_.createdAt) : QString(),
        box));
    auto* amountRow = new QHBoxLayout;
    const QFont strong = AppTheme::font(theme, AppTextStyle{15, 700, 1.2});
    QPalette accent = palette();
    accent.setColor(QPalette::WindowText, theme.colors.accent);
    auto* amountLabel = new QLabel(texts.deposit_column_amount(), box);
    amountLabel->setFont(strong);
    amountLabel->setPalette(accent);
    auto* amount = new QLabel(formatDepositAmount(this, entry_), box);
    amount->setObjectName(QStringLiteral("depositDetailAmount"));
    amount->setFont(strong);
    amount->setPalette(accent);
    amountRow->addWidget(amountLabel, 1);
    amountRow->addWidget(amount);
    column->addLayout(amountRow);
    pageLayout->addWidget(box);
    // The stretch takes the spare height, so a short card stays at the top instead of growing to
    // fill the sheet.
    pageLayout->addStretch();
    // This comes last because a scroll area expects the widget's layout to be in place when it
    // receives the widget.
    scroll->setWidget(page);
}

// The entry is taken by value, so a caller need not keep its own copy alive while the sheet is
// open.
QCoro::Task<void> DepositTransactionDetailSheet::open(QWidget* context, DepositTransaction entry) {
    auto* sheet =
        new DepositSheet(AppLocalizations::orEnglish(context).depositTexts().deposit_view_detail(),
                         new DepositTransactionDetailSheet(std::move(entry)));
    QCoro::Task<void> shown = DepositSheet::open(context, sheet);
    co_await shown;
}
