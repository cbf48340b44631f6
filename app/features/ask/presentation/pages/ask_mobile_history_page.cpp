#include "features/ask/presentation/pages/ask_mobile_history_page.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ask {

namespace {

QLabel* mobileHistoryLabel(const QWidget* context, const AppTextStyle& style, const QColor& color) {
    auto* label = new QLabel;
    label->setFont(AppTheme::font(ThemeController::themeOf(context), style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

CommonInkWell* mobileHistoryRow(const QString& icon, QLabel* label, std::function<void()> onTap) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (!icon.isEmpty()) {
        row->addWidget(new CommonSvg(icon, 20, 20, label->palette().color(QPalette::WindowText)));
    }
    row->addWidget(label, 1);
    auto* well = new CommonInkWell(content, std::move(onTap));
    well->setBorderRadius(8);
    well->setPadding(QMargins(12, 10, 12, 10));
    return well;
}

} // namespace

AskMobileHistoryPage::AskMobileHistoryPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("askMobileHistoryPage"));
    setAutoFillBackground(true);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.surface);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* back =
        new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/chevron_left_icon.svg"), 22, 22,
                                        theme.colorScheme.onSurface),
                          [this] { Route::closeRouteOf(this); });
    back->setBorderRadius(18);
    back->setPadding(QMargins(6, 6, 6, 6));
    header->addWidget(back);
    title_ = mobileHistoryLabel(this, AppTextStyle{18, 600, 1.3}, theme.colorScheme.onSurface);
    header->addWidget(title_, 1);
    column->addLayout(header);

    search_ = new CommonSearchField;
    search_->setOnChanged([this](const QString&) { rebuild(); });
    column->addWidget(search_);

    newChat_ = mobileHistoryLabel(this, AppTextStyle{15, 500, 1.3}, theme.colorScheme.onSurface);
    column->addWidget(mobileHistoryRow(QStringLiteral("assets/svgs/edit.svg"), newChat_,
                                       [this] { tapNewChat(); }));
    deepResearch_ =
        mobileHistoryLabel(this, AppTextStyle{15, 500, 1.3}, theme.colorScheme.onSurface);
    column->addWidget(
        mobileHistoryRow(QStringLiteral("assets/svgs/ai_head.svg"), deepResearch_, [this] {
            AppToast::show(deepResearch_->text() +
                           AppLocalizations::orEnglish(this).ask_coming_soon_suffix());
        }));
    heading_ =
        mobileHistoryLabel(this, AppTextStyle{13, 600, 1.2}, theme.colorScheme.onSurfaceVariant());
    column->addWidget(heading_);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    rows_ = new QVBoxLayout(inner);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(2);
    rows_->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    const std::optional<QString> key = container_.read(selectedAiProviderIdProvider).state();
    if (key) {
        container_.listen(llmChatHistoriesProvider(*key), this,
                          [this](const LlmChatHistoriesState&) { rebuild(); });
    }
    retranslate();
    rebuild();
}

void AskMobileHistoryPage::rebuild() {
    while (rows_->count() > 1) {
        QLayoutItem* item = rows_->takeAt(0);
        delete item->widget();
        delete item;
    }
    shown_.clear();
    empty_ = nullptr;
    const std::optional<QString> key = container_.read(selectedAiProviderIdProvider).state();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QString query = search_->text().trimmed().toLower();
    if (key) {
        const auto& sessions = container_.read(llmChatHistoriesProvider(*key)).state().sessions;
        for (const ChatHistorySessionModel& session : sessions) {
            if (!query.isEmpty() && !session.title.toLower().contains(query)) {
                continue;
            }
            shown_ << session.id;
            auto* label =
                mobileHistoryLabel(this, AppTextStyle{14, 400, 1.3}, theme.colorScheme.onSurface);
            label->setText(label->fontMetrics().elidedText(session.title, Qt::ElideRight, 600));
            auto* row =
                mobileHistoryRow(QString(), label, [this, id = session.id] { tapSession(id); });
            row->setObjectName(QStringLiteral("historyRow_") + session.id);
            rows_->insertWidget(rows_->count() - 1, row);
        }
    }
    if (shown_.isEmpty()) {
        empty_ = mobileHistoryLabel(this, AppTextStyle{14, 400, 1.3},
                                    theme.colorScheme.onSurfaceVariant());
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setText(AppLocalizations::orEnglish(this).no_data_available());
        rows_->insertWidget(0, empty_);
    }
}

QStringList AskMobileHistoryPage::shownSessionIds() const {
    return shown_;
}

QString AskMobileHistoryPage::emptyText() const {
    return empty_ ? empty_->text() : QString();
}

void AskMobileHistoryPage::tapSession(const QString& sessionId) {
    const std::optional<QString> key = container_.read(selectedAiProviderIdProvider).state();
    QString title;
    if (key) {
        for (const auto& s : container_.read(llmChatHistoriesProvider(*key)).state().sessions) {
            if (s.id == sessionId) {
                title = s.title;
            }
        }
    }
    // The page closes at once; the chat loads the session behind it.
    QCoro::Task<bool> opening =
        LlmSessionActions::openSession(container_, QPointer<QWidget>(this), sessionId, title);
    Route::closeRouteOf(this);
}

void AskMobileHistoryPage::tapNewChat() {
    LlmSessionActions::handleNewChat(container_);
    Route::closeRouteOf(this);
}

void AskMobileHistoryPage::retranslate() {
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    title_->setText(l.ask_history());
    search_->setHintText(l.search());
    newChat_->setText(l.ask_new_chat());
    deepResearch_->setText(l.ask_deep_research());
    heading_->setText(l.ask_chat_history());
    if (empty_) {
        empty_->setText(l.no_data_available());
    }
}

void AskMobileHistoryPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

} // namespace ask
