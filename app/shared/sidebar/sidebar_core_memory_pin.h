#pragma once

#include <QWidget>

class ProviderContainer;

// The core-memory entry of the sidebar, for the owner of the current company only (it
// takes no space for anyone else). A tap opens the chat page's core memories with the
// create form.
class SidebarCoreMemoryPin : public QWidget {
    Q_OBJECT
public:
    SidebarCoreMemoryPin(ProviderContainer& container, bool showsLabel, QWidget* parent = nullptr);

    void setShowsLabel(bool showsLabel);
    bool isHighlighted() const;
    void onTap();

    static constexpr int kHeight = 45;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    bool showsLabel_;
};
