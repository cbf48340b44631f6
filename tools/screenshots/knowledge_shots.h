#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The knowledge editor sheet: a new entry being written, an existing draft with tags and a
// file, a published entry, and a new entry after an AI rewrite; light and dark, English and
// Myanmar, over the still backend's tags and rewrite. Leaves the sheets closed.
bool saveKnowledgeShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save);
