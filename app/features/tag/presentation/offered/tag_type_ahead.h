#pragma once

#include "features/tag/domain/entities/tag.h"
#include "framework/state/async_value.h"

#include <QList>
#include <QWidget>

#include <functional>

class ProviderContainer;
class SuggestionsController;
class TextController;
class TimeSource;
template <class T> class CommonTypeAhead;

// Picks one note tag by name from the note tag list, which it keeps loaded while shown. It
// holds no selection: a pick puts the tag's name into the field and reports the tag.
class TagTypeAhead : public QWidget {
    Q_OBJECT
public:
    // `controller` is the caller's (not owned).
    TagTypeAhead(ProviderContainer& container, std::function<void(const Tag&)> onSelected,
                 TextController* controller, QWidget* parent = nullptr,
                 TimeSource* timeSource = nullptr);
    ~TagTypeAhead() override;

    // The row shown when nothing matches; unset: the common "No items found!".
    void setEmptyBuilder(std::function<QWidget*()> emptyBuilder);
    // Lets the caller close the list (not owned).
    void setSuggestionsController(SuggestionsController* controller);

    CommonTypeAhead<Tag>* typeAhead() const { return typeAhead_; }
    const AsyncValue<QList<Tag>>& tags() const { return tags_; }

signals:
    // The list stopped loading (data or error).
    void tagsSettled();

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose(const Tag& tag);

    ProviderContainer& container_;
    std::function<void(const Tag&)> onSelected_;
    TextController* controller_;
    CommonTypeAhead<Tag>* typeAhead_;
    AsyncValue<QList<Tag>> tags_;
};
