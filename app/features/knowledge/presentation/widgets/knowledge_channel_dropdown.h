#pragma once

#include "features/knowledge/domain/entities/knowledge_enums.h"

#include <QWidget>

#include <functional>
#include <optional>

class CommonSelectDropdown;

// The channel field of the knowledge editor: "Public" (web icon) and "Private" (lock icon),
// keyed "public" and "private".
class KnowledgeChannelDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 300;

    // Without a width the field is 300 wide; with 0 it takes the width it is given.
    KnowledgeChannelDropdown(KnowledgeChannel channel,
                             std::function<void(KnowledgeChannel)> onChanged,
                             std::optional<int> width = std::nullopt, QWidget* parent = nullptr);

    void setChannel(KnowledgeChannel channel);
    KnowledgeChannel channel() const { return channel_; }
    CommonSelectDropdown* field() const { return field_; }
    QString labelFor(KnowledgeChannel channel) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    KnowledgeChannel channel_;
    std::function<void(KnowledgeChannel)> onChanged_;
    CommonSelectDropdown* field_;
};
