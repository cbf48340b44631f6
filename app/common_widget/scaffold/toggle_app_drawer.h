#pragma once

class ProviderContainer;
class QWidget;

// Opens the narrow layout's drawer, or closes it when it is open. Acts on the
// drawer around `context` when there is one; otherwise on the drawer bound to
// the session's controller (`container`, or the current session's when null).
void toggleAppDrawer(QWidget* context, ProviderContainer* container = nullptr);
