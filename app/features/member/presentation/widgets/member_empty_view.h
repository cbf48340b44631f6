#pragma once

#include <QWidget>

#include <optional>

class EmptyStateView;

// The empty state of the member lists: "No members found", with "Try a different search term"
// whenever a search is set, else the given message.
class MemberEmptyView : public QWidget {
    Q_OBJECT
public:
    MemberEmptyView(bool hasSearch, std::optional<QString> message = std::nullopt,
                    QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    bool hasSearch_;
    std::optional<QString> message_;
    EmptyStateView* view_ = nullptr;
};
