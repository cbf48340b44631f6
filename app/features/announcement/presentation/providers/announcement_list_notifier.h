#pragma once

#include "features/conversation/domain/entities/core_memory.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class GetAnnouncementsUseCase;

// The page's tabs in the order of its tab controller.
enum class AnnouncementTab { all, scheduled, released };

// The `status` filter a tab's requests carry; none for All (no key at all).
std::optional<QString> announcementTabStatus(AnnouncementTab tab);
QString announcementTabName(AnnouncementTab tab);

struct AnnouncementListState {
    AnnouncementTab tab = AnnouncementTab::all;
    QList<CoreMemory> items;
    bool isLoading = false;
    std::optional<QString> error;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;
    int currentPage = 1;
    int totalPages = 1;
    int total = 0;
    bool pageLoadFailed = false;

    bool operator==(const AnnouncementListState&) const = default;
};

// The announcements of one tab, ten a page: numbered pages on desktop, appended pages in the
// mobile feed. Page loads and appends share one generation, so only the answer of the request
// started last changes the state.
class AnnouncementListNotifier : public Notifier<AnnouncementListState> {
public:
    static constexpr char logName[] = "AnnouncementListNotifier";
    static constexpr int kPerPage = 10;

    QCoro::Task<void> fetchPage(int page);
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    QCoro::Task<void> refresh();
    QCoro::Task<void> reload();
    QCoro::Task<void> setTab(AnnouncementTab tab);
    void clearError();

protected:
    AnnouncementListState build(Ref& ref) override;

private:
    bool canAppend() const;

    std::shared_ptr<GetAnnouncementsUseCase> useCase_;
    qint64 generation_ = 0;
    bool pageLoading_ = false;
};
