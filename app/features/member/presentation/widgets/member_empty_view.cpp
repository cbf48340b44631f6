/*
 * Shows the empty state of a member list by wrapping an EmptyStateView that rebuild() replaces as
 * a whole. The constructor builds it once, and a language change builds it again so that its texts
 * are looked up anew.
 */
#include "features/member/presentation/widgets/member_empty_view.h"

#include "common_widget/views/empty_state_view.h"
#include "l10n/app_localizations.h"

#include <QEvent>
#include <QVBoxLayout>

MemberEmptyView::MemberEmptyView(bool hasSearch, std::optional<QString> message, QWidget* parent)
    : QWidget(parent), hasSearch_(hasSearch), message_(std::move(message)) {
    setObjectName(QStringLiteral("memberEmptyView"));
    new QVBoxLayout(this);
    rebuild();
}

QString MemberEmptyView::title() const {
    return view_->title();
}

QString MemberEmptyView::subtitle() const {
    return view_->subtitle();
}

// Deleting the old view also takes it out of the layout; on the first call view_ is null, which
// delete accepts. The caller's message is reused as it was given, not translated again.
void MemberEmptyView::rebuild() {
    delete view_;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString subtitle =
        hasSearch_ ? texts.chat_report_try_different_search() : message_.value_or(QString());
    view_ = new EmptyStateView(QStringLiteral("assets/svgs/search.svg"), texts.no_members_found(),
                               subtitle, EmptyStateView::compactStyle(), this);
    // The cast relies on the constructor having installed a QVBoxLayout before the first rebuild.
    static_cast<QVBoxLayout*>(layout())->addWidget(view_, 0, Qt::AlignCenter);
}

void MemberEmptyView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}
