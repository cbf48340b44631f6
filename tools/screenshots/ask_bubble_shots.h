#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The assistant's bubbles of every kind and state (a streaming answer with its cursor in a
// code block, a failed question with retry, attachments being sent, a playing voice message),
// a code block's actions and the HTML preview; light and dark, English and Myanmar, wide and
// narrow. Leaves the pages closed.
bool saveAskBubbleShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        const std::function<bool(QWidget&, const QString&)>& save);
