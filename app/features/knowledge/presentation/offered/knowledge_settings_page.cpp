#include "features/knowledge/presentation/offered/knowledge_settings_page.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/widgets/create_knowledge_side_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_drafts_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kListWidth = 340;
const QString kCreatePermission = QStringLiteral("create_core_knowledge");
const QString kEditPermission = QStringLiteral("edit_core_knowledge");
} // namespace

void KnowledgeListModel::setEntries(const QList<Knowledge>& entries) {
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

int KnowledgeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QString KnowledgeListModel::previewOf(const Knowledge& entry) const {
    // Keyed by id and content so an edited entry computes its outline again, once.
    const QString key = entry.id + QLatin1Char('\x1f') + entry.content;
    auto found = previews_.constFind(key);
    if (found != previews_.constEnd()) {
        return *found;
    }
    const QString preview = deltaToOutlineText(entry.content).trimmed().section(u'\n', 0, 1);
    previews_.insert(key, preview);
    return preview;
}

QVariant KnowledgeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) {
        return {};
    }
    const Knowledge& entry = entries_.at(index.row());
    const QString title = entry.title.value_or(QString());
    switch (role) {
    case Qt::DisplayRole: {
        const QString preview = previewOf(entry);
        if (title.isEmpty()) {
            return preview;
        }
        return preview.isEmpty() ? title : title + QLatin1Char('\n') + preview;
    }
    case Qt::AccessibleTextRole:
        return title.isEmpty() ? previewOf(entry) : title;
    case Qt::UserRole:
        return entry.id;
    default:
        return {};
    }
}

KnowledgeSettingsPage::KnowledgeSettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel(this)),
      drafts_(new InkIconButton(QStringLiteral("assets/svgs/pending_report_icon.svg"), this)),
      badge_(new QLabel(drafts_)),
      write_(new InkIconButton(QStringLiteral("assets/svgs/write_icon.svg"), this)),
      body_(new QStackedWidget(this)), status_(new QLabel(body_)), empty_(new QLabel(body_)),
      listArea_(new QWidget(body_)), list_(new QListView(listArea_)),
      model_(new KnowledgeListModel(this)), detailTitle_(new QLabel(listArea_)),
      detailMeta_(new QLabel(listArea_)), detailBody_(new DeltaContent(&container, {}, nullptr)) {
    setObjectName(QStringLiteral("knowledgeSettingsPage"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    title_->setFont(bold);
    drafts_->setObjectName(QStringLiteral("knowledgeDraftsButton"));
    drafts_->setIconSize(22);
    drafts_->setThemeTinted(true);
    drafts_->setFixedSize(32, 32);
    drafts_->setOnTap([this] { openDrafts(); });
    badge_->setObjectName(QStringLiteral("knowledgeDraftBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setMinimumWidth(16);
    badge_->setStyleSheet(QStringLiteral("background:#EF4444;color:white;border-radius:8px;"
                                         "font-size:10px;font-weight:600;padding:0 3px;"));
    write_->setObjectName(QStringLiteral("knowledgeWriteButton"));
    write_->setIconSize(22);
    write_->setThemeTinted(true);
    write_->setFixedSize(32, 32);
    write_->setOnTap([this] { openEditor(); });

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->addWidget(title_);
    header->addStretch();
    header->addWidget(drafts_);
    header->addWidget(write_);

    status_->setAlignment(Qt::AlignCenter);
    status_->setObjectName(QStringLiteral("knowledgeStatus"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setObjectName(QStringLiteral("knowledgeEmptyState"));

    listArea_->setObjectName(QStringLiteral("knowledgeListArea"));
    list_->setObjectName(QStringLiteral("knowledgeList"));
    list_->setModel(model_);
    list_->setFixedWidth(kListWidth);
    list_->setSpacing(4);
    list_->setWordWrap(true);
    list_->setUniformItemSizes(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        container_.read(selectedKnowledgeIdProvider).set(index.data(Qt::UserRole).toString());
    });

    QFont detailFont = detailTitle_->font();
    detailFont.setBold(true);
    detailFont.setPixelSize(18);
    detailTitle_->setFont(detailFont);
    detailTitle_->setObjectName(QStringLiteral("knowledgeDetailTitle"));
    detailTitle_->setWordWrap(true);
    detailMeta_->setObjectName(QStringLiteral("knowledgeDetailMeta"));
    auto* scroll = new QScrollArea(listArea_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(detailBody_);
    auto* pane = new QVBoxLayout;
    pane->setContentsMargins(16, 8, 16, 8);
    pane->addWidget(detailTitle_);
    pane->addWidget(detailMeta_);
    pane->addWidget(scroll, 1);
    auto* row = new QHBoxLayout(listArea_);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(list_);
    row->addLayout(pane, 1);

    body_->addWidget(status_);
    body_->addWidget(empty_);
    body_->addWidget(listArea_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(header);
    column->addWidget(body_, 1);

    container_.listen(knowledgeListProvider, this,
                      [this](const KnowledgeListState& next) { apply(next); });
    container_.listen(selectedKnowledgeIdProvider, this, [this](const std::optional<QString>&) {
        apply(container_.read(knowledgeListProvider).state());
    });
    for (const QString& slug : {kCreatePermission, kEditPermission}) {
        container_.listen(hasPermissionProvider(slug), this,
                          [this](bool) { apply(container_.read(knowledgeListProvider).state()); });
    }
    retranslate();
    apply(container_.read(knowledgeListProvider).state());
}

void KnowledgeSettingsPage::apply(const KnowledgeListState& state) {
    const bool canCreate = container_.read(hasPermissionProvider(kCreatePermission));
    // Editors reach their drafts without being able to start a new entry.
    const bool canOpenComposer =
        canCreate || container_.read(hasPermissionProvider(kEditPermission));
    write_->setVisible(canCreate);
    drafts_->setVisible(canOpenComposer);
    const int count = canOpenComposer ? state.draftCount : 0;
    badge_->setVisible(count != 0);
    badge_->setText(count > 99 ? QStringLiteral("99+") : QString::number(count));
    badge_->adjustSize();
    badge_->move(drafts_->width() - badge_->width(), 0);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (state.items.isEmpty()) {
        if (state.isLoading) {
            status_->setText(QStringLiteral("…"));
            body_->setCurrentWidget(status_);
        } else if (state.error) {
            status_->setText(*state.error);
            body_->setCurrentWidget(status_);
        } else {
            QString text = texts.knowledgeTexts().knowledge_empty_title();
            if (canCreate) {
                text += QLatin1Char('\n') + texts.knowledgeTexts().knowledge_empty_subtitle();
            }
            empty_->setText(text);
            body_->setCurrentWidget(empty_);
        }
        return;
    }
    if (model_->entries() != state.items) {
        model_->setEntries(state.items);
    }
    body_->setCurrentWidget(listArea_);
    const QString id =
        state.selectedOrFirstId(container_.read(selectedKnowledgeIdProvider).state());
    for (int row = 0; row < state.items.size(); ++row) {
        if (state.items.at(row).id == id) {
            list_->setCurrentIndex(model_->index(row));
            showEntry(state.items.at(row));
            break;
        }
    }
}

QWidget* KnowledgeSettingsPage::shownBody() const {
    return body_->currentWidget();
}

void KnowledgeSettingsPage::showEntry(const Knowledge& entry) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    detailTitle_->setVisible(entry.title.has_value());
    detailTitle_->setText(entry.title.value_or(QString()));
    const QString channel = entry.channel == KnowledgeChannel::publicChannel
                                ? texts.knowledgeTexts().knowledge_channel_public()
                                : texts.knowledgeTexts().knowledge_channel_private();
    detailMeta_->setText(
        QStringLiteral("%1 | %2 | %3 %4")
            .arg(channel,
                 entry.createdAt.toLocalTime().toString(QStringLiteral("HH:mm, d MMMM yyyy")),
                 texts.knowledgeTexts().knowledge_created_by(), entry.authorName));
    detailBody_->setContent(entry.content);
}

void KnowledgeSettingsPage::openEditor() {
    QCoro::Task<void> sheet = showCreateKnowledgeSideSheet(this, container_);
}

void KnowledgeSettingsPage::openDrafts() {
    QPointer<KnowledgeSettingsPage> self(this);
    QCoro::Task<void> sheet =
        KnowledgeDraftsSheet::open(this, container_, [self](const Knowledge& draft) {
            if (self) {
                QCoro::Task<void> opening = self->openDraftComposer(draft.id);
            }
        });
}

QCoro::Task<void> KnowledgeSettingsPage::openDraftComposer(QString id) {
    QPointer<KnowledgeSettingsPage> self(this);
    const std::shared_ptr<KnowledgeRepository> repository =
        container_.read(knowledgeRepositoryProvider);
    QCoro::Task<Result<Knowledge>> call = repository->getKnowledge(id);
    const Result<Knowledge> result = co_await std::move(call);
    if (!self) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        AppToast::show(failure->message, AppToast::Options{.isError = true});
        co_return;
    }
    QCoro::Task<void> sheet =
        showCreateKnowledgeSideSheet(this, container_, result.success()->data);
}

void KnowledgeSettingsPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void KnowledgeSettingsPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.knowledgeTexts().knowledge_knowledges());
    write_->setToolTip(texts.knowledgeTexts().knowledge_tooltip());
    write_->setName(texts.knowledgeTexts().knowledge_tooltip());
    drafts_->setToolTip(texts.knowledgeTexts().knowledge_drafts());
    drafts_->setName(texts.knowledgeTexts().knowledge_drafts());
    apply(container_.read(knowledgeListProvider).state());
}

QWidget* makeKnowledgeSettingsPage(ProviderContainer& container, QWidget* parent) {
    return new KnowledgeSettingsPage(container, parent);
}
