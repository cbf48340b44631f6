/*
 * Declares the state of a one-page tag list and the notifier that loads it for one name.
 */
#pragma once

#include "core/types/page_meta.h"
#include "features/announcement/domain/entities/announcement_tag.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class AnnouncementTagRepository;

struct TagPageListState {
    QList<AnnouncementTag> rows;
    PageMeta meta;
    bool isLoading = false;
    // Set when a load fails and cleared when the next one starts.
    std::optional<QString> error;
    std::optional<QString> loadMoreError;

    bool operator==(const TagPageListState&) const = default;
};

// Page 1 of the member's tags whose name holds a text; there are no later pages.
class TagPageListNotifier : public Notifier<TagPageListState> {
public:
    static constexpr char logName[] = "TagPageListNotifier";

    // The name is trimmed once here and never changes afterwards, so another text needs another
    // notifier.
    explicit TagPageListNotifier(const QString& name) : name_(name.trimmed()) {}

    QCoro::Task<void> loadFirstPage();
    const QString& name() const { return name_; }

protected:
    TagPageListState build(Ref& ref) override;

private:
    QString name_;
    // Set in build, before the queued load can use it.
    std::shared_ptr<AnnouncementTagRepository> repository_;
};
