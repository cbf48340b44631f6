/*
 * Shows a code next to a button that copies it. The button keeps its own copy of the code, so a
 * click needs nothing from the label; the clipboard is written at once and the toast is queued
 * behind it.
 */
#include "features/request_ticket/presentation/widgets/detail/request_ticket_tracking_code.h"

#include "l10n/app_localizations.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace detail_sections {

namespace {

const char kCopyOutlineIcon[] = "assets/svgs/copy_outline_icon.svg";

} // namespace

// The callback goes to the base class before code_ is initialised. That works because copy() reads
// code_ when the callback runs, on a click, and not when it is passed.
CopyCodeButton::CopyCodeButton(QString code, QWidget* parent)
    : CopyActionButton([this] { copy(); }, QString(), parent), code_(std::move(code)) {
    setIconPath(QString::fromLatin1(kCopyOutlineIcon));
    setTooltip(AppLocalizations::orEnglish(parent).copied());
}

void CopyCodeButton::copy() {
    QGuiApplication::clipboard()->setText(code_, QClipboard::Clipboard);
    // The toast follows the write on the event loop; a button gone by then says nothing.
    QTimer::singleShot(0, this,
                       [this] { AppToast::show(AppLocalizations::orEnglish(this).copied()); });
}

} // namespace detail_sections

RequestTicketTrackingCode::RequestTicketTrackingCode(const QString& code, QWidget* parent)
    : QWidget(parent), label_(new QLabel(code, this)),
      copy_(new detail_sections::CopyCodeButton(code, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    applyTextStyle(label_, AppTextStyle{16, 700});
    applyTextColor(label_, AppTextColorRole::brandText);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addWidget(copy_, 0, Qt::AlignVCenter);
    // Keeps the pair at its natural width, so the button stays next to the code instead of
    // drifting away in a wide row.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}
