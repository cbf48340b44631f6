#pragma once

// What the "Chat & Report" page shows of sections that have not landed yet: each is the
// least the page needs, and goes when its section lands.

#include <QString>
#include <QWidget>

class ProviderContainer;

// Core memories: a page naming the section with the button to the drafts and scheduled
// items, and its editor as a sheet naming it.
class CoreMemoryDetailPage : public QWidget {
    Q_OBJECT
public:
    CoreMemoryDetailPage(ProviderContainer& container, QWidget* parent = nullptr);
};
void showCreateCoreMemorySideSheet(QWidget* context);
