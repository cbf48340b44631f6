#pragma once

#include "features/knowledge/domain/entities/knowledge.h"
#include "features/knowledge/presentation/widgets/knowledge_card.h"

#include <QAbstractListModel>
#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

class CommonAppBar;
class CommonFloatingActionButton;
class CommonScaffold;
class InkIconButton;
class KnowledgeDetailLoader;
class KnowledgeEmptyState;
class ProviderContainer;
class QHBoxLayout;
class QLabel;
class QListView;
class QStackedWidget;
class QVBoxLayout;
struct KnowledgeListState;

// The published entries as list rows, then the paging footer while a further page loads or
// failed. Rows reach screen readers named by their titles; each entry's outline preview is
// computed once per entry and content.
class KnowledgeListModel : public QAbstractListModel {
public:
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kFooterRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    // A further page appended is inserted; anything else resets the rows.
    void setEntries(const QList<Knowledge>& entries);
    void setFooter(bool shown);
    bool hasFooter() const { return footer_; }
    const QList<Knowledge>& entries() const { return entries_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const QString& previewOf(const Knowledge& entry) const;
    int computedPreviews() const { return int(previews_.size()); }

private:
    QList<Knowledge> entries_;
    bool footer_ = false;
    // By id; the content tells an edited entry.
    struct Preview {
        QString content;
        QString text;
    };
    mutable QHash<QString, Preview> previews_;
};

// Paints the entry cards of the list from layouts kept per entry and width.
class KnowledgeCardDelegate : public QStyledItemDelegate {
public:
    KnowledgeCardDelegate(const KnowledgeListModel* model, QObject* parent);

    void setLook(bool desktop, int gap, const QString& pickedId);
    void setTexts(const KnowledgeCardTexts& texts);
    void setFooterHeight(int height) { footerHeight_ = height; }
    // Space around the cards that scrolls with them: above the first, below the last.
    void setPadding(const QMargins& padding) { padding_ = padding; }
    const QMargins& padding() const { return padding_; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int cachedLayouts() const { return int(layouts_.size()); }
    // Cards drawn into their pictures so far (the rest of the frames only blit).
    int drawnCards() const { return drawnCards_; }
    // Card layouts made so far, a width change's included.
    int madeLayouts() const { return madeLayouts_; }

private:
    const KnowledgeCardLayout& layoutFor(const Knowledge& entry, int width,
                                         const QFont& font) const;

    const KnowledgeListModel* model_;
    bool desktop_ = true;
    int gap_ = 2;
    int footerHeight_ = 59;
    QMargins padding_;
    QString pickedId_;
    KnowledgeCardTexts texts_;
    struct Kept {
        QString content;
        QDateTime updatedAt;
        KnowledgeCardLayout layout;
    };
    mutable QHash<QString, Kept> layouts_;
    // The cards on screen and near it, painted once: a scroll frame only blits them.
    mutable QCache<QString, QPixmap> pictures_{16 * 1024 * 1024};
    mutable int drawnCards_ = 0;
    mutable int madeLayouts_ = 0;
};

// The company's knowledge base. At desktop size: the header ("Knowledges", search, drafts
// with their count, write) over the list, and the picked entry (else the first) beside it;
// at smaller sizes a page with the top bar, the floating write button and the list, whose
// entries open as pages.
class KnowledgeSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    KnowledgeListModel* model() const { return model_; }
    KnowledgeCardDelegate* delegate() const { return delegate_; }
    bool isDesktopLayout() const { return desktop_; }
    // The icons of the layout shown.
    InkIconButton* searchButton() const;
    InkIconButton* draftsButton() const;
    // Desktop: the header's icon; smaller sizes: the floating button.
    QWidget* writeButton() const;
    // The red count on the drafts icon; hidden at 0.
    QLabel* draftBadge() const { return badge_; }
    // The pane beside the list; null when none is shown.
    KnowledgeDetailLoader* detailLoader() const { return pane_; }
    QLabel* detailTitle() const;
    KnowledgeEmptyState* emptyState() const { return empty_; }
    // The spinner, the error, the empty state or the list.
    QWidget* shownBody() const;
    // The list's padding: left, top, right, bottom.
    QMargins listPadding() const;
    CommonScaffold* scaffold() const { return scaffold_; }

    // Navigation of the page, none awaited.
    void openDetailPage(const QString& id);
    QCoro::Task<void> openDetailDialog(QString id);
    void openCreateSheet(std::optional<Knowledge> existing = std::nullopt);
    void openDraftsSheet();
    QCoro::Task<void> openDraftComposer(QString id);
    void openSearchSheet();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const KnowledgeListState& state);
    void applyLayout();
    void showPane(const QString& id);
    void placeBadge();
    void onScroll();
    void retranslate();
    InkIconButton* headerIcon(const QString& icon, const QString& name, std::function<void()> onTap,
                              QWidget* parent);

    ProviderContainer& container_;
    bool desktop_ = true;
    bool built_ = false;
    QStackedWidget* root_;
    // Desktop.
    QWidget* desktopRoot_;
    QWidget* leftColumn_;
    QVBoxLayout* leftLayout_;
    QLabel* title_;
    InkIconButton* search_;
    InkIconButton* drafts_;
    InkIconButton* write_;
    QWidget* paneHost_;
    QVBoxLayout* paneLayout_;
    KnowledgeDetailLoader* pane_ = nullptr;
    // Smaller sizes.
    QWidget* mobileBody_;
    QVBoxLayout* mobileLayout_;
    CommonScaffold* scaffold_;
    CommonAppBar* appBar_;
    InkIconButton* mobileSearch_;
    InkIconButton* mobileDrafts_;
    CommonFloatingActionButton* fab_;
    // Shared.
    QLabel* badge_;
    QStackedWidget* listArea_;
    QWidget* spinner_;
    QWidget* errorHost_;
    KnowledgeEmptyState* empty_;
    QWidget* listWrap_;
    QListView* list_;
    KnowledgeListModel* model_;
    KnowledgeCardDelegate* delegate_;
    QWidget* footer_ = nullptr;
    int footerKind_ = 0;
    int badgeCount_ = 0;
};

// The page for the settings section's "Knowledges" entry.
QWidget* makeKnowledgeSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
