#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class QVBoxLayout;

// The pane of one assign-control column: its child on the surface colour.
class AssignControlPane : public QWidget {
    Q_OBJECT
public:
    explicit AssignControlPane(QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "Tickets Assign Control": the templates, the "Template For" form of the one shown and its
// preview, side by side on desktop sizes; list, then form and preview, on smaller ones.
class TicketAssignControlPage : public QWidget {
    Q_OBJECT
public:
    TicketAssignControlPage(ProviderContainer& container, std::function<void()> onSectionBack = {},
                            QWidget* parent = nullptr);

    // What is shown now (desktop or mobile body).
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildDesktop();
    QWidget* buildMobile();
    void fillDesktopColumns(const std::optional<QString>& shownId);
    void fillMobile(const std::optional<QString>& selectedId);

    ProviderContainer& container_;
    std::function<void()> onSectionBack_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    std::optional<bool> desktop_;
    QWidget* columns_ = nullptr;
    std::optional<std::optional<QString>> shownId_;
};
