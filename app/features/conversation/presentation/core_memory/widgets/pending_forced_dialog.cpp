/*
 * Shows the current item of the pending queue inside a modal shell and swaps the content in place
 * as the provider's state changes. Each state passes through onState, which rebuilds the widgets
 * only when another item or a newer version of it is current, and then lets refreshControls set
 * the error, the prompt and the buttons. Scrolling reaches the same refresh through onScroll,
 * which keeps the two flags that a forced item's button depends on. The buttons only ask the
 * provider to acknowledge; the one pop made here comes from the key handler.
 */
#include "features/conversation/presentation/core_memory/widgets/pending_forced_dialog.h"

#include "common_widget/common_button.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_modal_parts.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr QRgb kErrorRed = 0xFFEF4444;
} // namespace

PendingForcedDialog::PendingForcedDialog(ProviderContainer& container,
                                         AnnouncementModalShell* shell)
    : QWidget(shell), container_(container), shell_(shell), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("pendingForcedDialog"));
    // Needed for keyPressEvent: show() gives the dialog the focus, and a widget without a focus
    // policy would not get it back by click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    column_->setContentsMargins(0, 0, 0, 0);
    shell_->column()->addWidget(this);
    container_.listen(pendingForcedNotifierProvider, this,
                      [this](const PendingForcedState& state) { onState(state); });
    // Builds the first content from the state as it stands, without waiting for a change.
    onState(container_.read(pendingForcedNotifierProvider).state());
}

QCoro::Task<void> PendingForcedDialog::show(QWidget* context, ProviderContainer& container,
                                            QPointer<PendingForcedDialog>* opened) {
    auto* shell = new AnnouncementModalShell(ScreenSizeUtil::isDesktopSize(context));
    auto* dialog = new PendingForcedDialog(container, shell);
    QPointer<PendingForcedDialog> self(dialog);
    // Filled before the wait below, so the caller can reach the dialog while this task is still
    // pending; the pointer turns null once the dialog is destroyed.
    if (opened) {
        *opened = self;
    }
    QCoro::Task<void> showing = showAnnouncementModal(context, shell, false);
    // A QCoro task starts at once, so showAnnouncementModal has already run up to its first
    // suspension here, and the dialog may be gone by now.
    if (self) {
        setAnnouncementModalPopGuard(shell, [self] { return self && self->mayPop(); });
        self->setFocus();
        // The first run of the scroll rule, after the body has been laid out.
        QTimer::singleShot(0, self, [self] {
            if (self) {
                self->onScroll();
            }
        });
    }
    co_await std::move(showing);
}

// False for an empty queue as well as for a forced item. The pop guard and the key handler share
// this one rule.
bool PendingForcedDialog::mayPop() const {
    const CoreMemory* current = container_.read(pendingForcedNotifierProvider).state().current();
    return current && !current->forceRead;
}

void PendingForcedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Accepted even when the item may not be left, so that the key does not travel on to a
        // parent widget that could act on it. This path pops without calling acknowledgeCurrent,
        // unlike the cross.
        event->accept();
        if (mayPop()) {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void PendingForcedDialog::onState(const PendingForcedState& state) {
    const CoreMemory* current = state.current();
    const QString id = current ? current->id : QString();
    const QString at = current ? current->updatedAt.toString(Qt::ISODateWithMs) : QString();
    // A state that differs only in its error or marking keeps id and time, so the widgets and the
    // scroll position survive it.
    if (!content_ || id != shownId_ || at != shownAt_) {
        rebuild(state);
    }
    refreshControls(state);
}

void PendingForcedDialog::rebuild(const PendingForcedState& state) {
    // Takes all the widgets of the last item with it, so every pointer into them is cleared before
    // anything can read it.
    delete content_;
    content_ = nullptr;
    scroll_ = nullptr;
    footer_ = nullptr;
    error_ = nullptr;
    prompt_ = nullptr;
    close_ = nullptr;
    // The values of a body that fits, as nothing has been measured yet; onScroll corrects them
    // once there is a scroll range.
    hasOverflow_ = false;
    reachedBottom_ = true;
    const CoreMemory* current = state.current();
    shownId_ = current ? current->id : QString();
    shownAt_ = current ? current->updatedAt.toString(Qt::ISODateWithMs) : QString();
    content_ = new QWidget(this);
    column_->addWidget(content_);
    // With no item an empty content_ remains and footer_ stays null, which makes refreshControls
    // return early.
    if (!current) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool forced = current->forceRead;
    const bool desktop = shell_->isDesktop();
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString date = UtilDateTimeParser::formatDateShort(current->createdAt.toLocalTime());
    const QString subtitle =
        forced ? texts.conversationTexts().forced_read_requires_ack()
               : texts.conversationTexts().announcement_published_by(current->author.name) +
                     QStringLiteral(" · ") + date;
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(
        new AnnouncementHeader(forced,
                               forced ? texts.conversationTexts().forced_read_critical_update()
                                      : texts.conversationTexts().announcement_latest(),
                               subtitle, date, content_),
        1);
    if (!forced) {
        auto* close = announcementCloseButton(content_);
        connect(close, &QToolButton::clicked, this, [this] {
            // Dropping a QCoro task does not cancel it, so the acknowledgement runs on after this
            // handler returns.
            QCoro::Task<void> acknowledging =
                container_.read(pendingForcedNotifierProvider).acknowledgeCurrent();
            Q_UNUSED(acknowledging);
        });
        close_ = close;
        headerRow->addWidget(close, 0, Qt::AlignTop);
    }
    column->addLayout(headerRow);
    QPointer<PendingForcedDialog> self(this);
    auto* body = new AnnouncementBody(
        container_, *current, !desktop,
        [self] {
            if (self) {
                self->onScroll();
            }
        },
        content_);
    scroll_ = body->scrollArea();
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    column->addWidget(body, 1);
    auto* error = new QLabel(content_);
    error->setObjectName(QStringLiteral("announcementError"));
    error->setWordWrap(true);
    QPalette palette = error->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kErrorRed));
    error->setPalette(palette);
    QFont font = error->font();
    font.setPointSizeF(10);
    error->setFont(font);
    error_ = error;
    column->addWidget(error);
    auto* prompt = new ScrollPromptChip(content_);
    prompt_ = prompt;
    column->addWidget(prompt, 0, Qt::AlignHCenter);
    footer_ = new AnnouncementFooter(
        desktop, forced ? texts.conversationTexts().forced_read_make_as_read() : texts.ok_confirm(),
        content_);
    column->addWidget(footer_);
}

void PendingForcedDialog::refreshControls(const PendingForcedState& state) {
    const CoreMemory* current = state.current();
    if (!current || !footer_) {
        return;
    }
    const bool forced = current->forceRead;
    auto* error = static_cast<QLabel*>(error_);
    error->setText(state.error.value_or(QString()));
    error->setVisible(state.error.has_value());
    prompt_->setVisible(forced && hasOverflow_ && !reachedBottom_);
    // While marking runs both kinds are blocked, which prevents a second acknowledgement.
    // Otherwise a normal item is always enabled and a forced one only at the end of its body.
    const bool enabled = forced ? reachedBottom_ && !state.marking : !state.marking;
    QPointer<PendingForcedDialog> self(this);
    footer_->setState(enabled, state.marking, [self] {
        if (self) {
            QCoro::Task<void> acknowledging =
                self->container_.read(pendingForcedNotifierProvider).acknowledgeCurrent();
            Q_UNUSED(acknowledging);
        }
    });
    // Null for a forced item, which gets no cross.
    if (close_) {
        close_->setEnabled(!state.marking);
    }
}

void PendingForcedDialog::onScroll() {
    if (!scroll_) {
        return;
    }
    const QScrollBar* bar = scroll_->verticalScrollBar();
    const bool overflow = bar->maximum() > 0;
    // With a maximum of 500 the end counts from 492 on, while 491 is still short of it. A maximum
    // of 5 overflows, yet counts as read at value 0. Scrolling back up clears the flag again, and
    // a forced item's button with it.
    const bool bottom = !overflow || bar->value() >= bar->maximum() - kBottomSlack;
    // The scroll bar reports every step; the controls are touched only when one of the flags
    // flips.
    if (overflow == hasOverflow_ && bottom == reachedBottom_) {
        return;
    }
    hasOverflow_ = overflow;
    reachedBottom_ = bottom;
    refreshControls(container_.read(pendingForcedNotifierProvider).state());
}
