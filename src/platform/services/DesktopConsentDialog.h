#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <functional>

namespace clawline {

class Scene;
class SceneNode;
class Text;

/// The publisher's consent dialog on the desktop: a question over the game with an accept and
/// a decline button, in the player's language. Its node is the consent service's scene
/// instance, and its first child, the dialog, is active exactly while the dialog is on screen.
class DesktopConsentDialog final : public Component {
public:
    /// Above the game's views and the banner, below full-screen ads.
    static constexpr int SORT_ORDER = 950;
    /// The texts, from the strings file.
    static constexpr const char* TITLE_KEY = "CONSENT_TITLE";
    static constexpr const char* TEXT_KEY = "CONSENT_TEXT";
    static constexpr const char* ACCEPT_KEY = "CONSENT_ACCEPT";
    static constexpr const char* DECLINE_KEY = "CONSENT_DECLINE";

    /// The player's answer: true for accept.
    std::function<void(bool accepted)> OnAnswered;

    /// The dialog on a node of its own, named "TavrinGDPR", that survives scene loads; closed.
    static DesktopConsentDialog& Make(Scene& scene);

    /// Shows the dialog with the texts of the current language.
    void Open();
    void Close();
    bool IsOpen() const;
    /// The first child: the dialog itself.
    SceneNode* Dialog() const { return _dialog.Get(); }

protected:
    void OnCreate() override;

private:
    void Build();
    void Answer(bool accepted);

    Ref<SceneNode> _dialog;
    Ref<Text> _title;
    Ref<Text> _text;
    Ref<Text> _accept;
    Ref<Text> _decline;
};

} // namespace clawline
