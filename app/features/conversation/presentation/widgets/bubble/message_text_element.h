#pragma once

#include "common_widget/delta_content/delta_content_options.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "common_widget/delta_content/delta_text_view.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class DeltaContent;
class ProviderContainer;
class QMouseEvent;

// A message's body text as a painted part of the bubble content: drawn from its
// DeltaTextView at its rectangle, so a bubble's text costs no control of its own. A click on
// a link or mention opens it as DeltaContent does; screen readers read the text from its
// rectangle. Selecting needs a control with focus: the first press on selectable text (or
// a right click that offers a menu) makes a DeltaContent at the rectangle, which takes the
// same rendering from the session's pool and the press itself, and stays until the host
// builds its text again (a new message, a recycled row, a theme switch). A folded long body
// is one too: its host places it at the clamp's height, and it paints (and its selecting
// control shows) faded out over the clamp's foot.
class MessageTextElement final : public MessageLayoutElement {
public:
    // `changed`: the text was drawn anew (its size may differ); the host lays out again.
    MessageTextElement(ProviderContainer& container, DeltaContentOptions options, QWidget* host,
                       std::function<void()> changed);
    ~MessageTextElement() override;

    // New inputs: rebuilt, keeping the drawn text when its key is equal. A control made
    // for selecting goes; the text is painted again.
    void setOptions(DeltaContentOptions options);
    // The host's font or window changed: decided and drawn again where needed.
    void rebuild();
    void readTextScale();
    const DeltaContentOptions& options() const { return options_; }
    // Drawn as a folded body: through the fade, its selecting control inside a fading box.
    void setFolded(bool folded);
    bool isFolded() const { return folded_; }

    // The drawn text, whichever of this element and its selecting control holds it.
    const DeltaTextView& textView() const;
    // The selecting control, while there is one.
    DeltaContent* widget() const { return widget_; }
    // Places the element (and its control) at `placed`.
    void place(const QRect& placed);

    // The link under `point` (host coordinates), or null.
    const DeltaLinkHandler* linkAt(const QPoint& point) const;
    // The pointer's shape over `point` of the text: a hand over a link, the text cursor
    // over selectable text.
    std::optional<Qt::CursorShape> cursorAt(const QPoint& point) const override;
    // Takes the host's pointer events over the text; true when taken. Presses, moves and
    // releases of a drag that started here come here until the release.
    bool handleMouse(QMouseEvent* event);

    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString name() const override { return textView().readableText(); }

private:
    // Makes the selecting control at the rectangle, with this element's rendering.
    DeltaContent* ensureWidget();
    void dropWidget();
    DeltaTextView::Hooks hooks();
    void forward(QMouseEvent* event);

    ProviderContainer& container_;
    QWidget* host_;
    std::function<void()> changed_;
    DeltaContentOptions options_;
    // The painted text; none while the selecting control holds the rendering.
    std::unique_ptr<DeltaTextView> view_;
    QPointer<DeltaContent> widget_;
    // A folded body's selecting control shows in this box, which fades it.
    QPointer<QWidget> foldBox_;
    bool folded_ = false;
    // A left press on a link, opened when released over the same link.
    std::optional<DeltaLinkHandler> pressedLink_;
    // The press went on to the control: the drag's moves and release follow it.
    bool forwarding_ = false;
};
