#pragma once

#include <QString>

class ProviderContainer;
class QWidget;
class Route;

// Opens the detail page of a task on the nearest navigator. Returns the page's route (its
// result() completes when the page closes), or null without a navigator.
Route* openTaskDetailPage(QWidget* context, ProviderContainer& container, const QString& taskId);
