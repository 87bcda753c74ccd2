/*
 * Places the ad network's cross-promotion block over a rectangle of the interface and keeps the
 * rectangle's node in step with it. The statics find the current instance and pass the call to its
 * methods. Both ways of showing end in the five-argument ShowCrossPromo, which hands screen
 * percentages to AdNetwork, and hiding ends in HideCrossPromo. Those two alone change _active,
 * which turns repeated calls into no-ops. Switching the node on can re-enter the showing code
 * through OnEnable, so the order of steps matters.
 */
#include "ads/CrossPromoUI.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"
#include "platform/services/TavrinGDPR.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace clawline {

namespace {

// Each value is limited on its own: an x of -5 becomes 0, but the width is not shortened to match.
float Percentage(float value) {
    return Mathf::Clamp(value, 0.0f, 100.0f);
}

} // namespace

CrossPromoUI* CrossPromoUI::Singleton() {
    if (CrossPromoUI* kept = _Singleton.Get()) return kept;
    // With no engine there is no scene to search; the statics then do nothing and Active answers
    // false.
    if (!Engine::HasCurrent()) return nullptr;
    // A hidden block's node is inactive, and it must still be found to be shown again.
    _Singleton = Engine::Current().GetScene().FindComponent<CrossPromoUI>(true);
    return _Singleton.Get();
}

bool CrossPromoUI::Active() {
    CrossPromoUI* promo = Singleton();
    return promo && promo->_active;
}

void CrossPromoUI::Show() {
    if (CrossPromoUI* promo = Singleton()) promo->ShowCrossPromo();
}

void CrossPromoUI::Show(float xPercentage, float yPercentage, float widthPercentage,
                        float heightPercentage, float rotation) {
    if (CrossPromoUI* promo = Singleton())
        promo->ShowCrossPromo(xPercentage, yPercentage, widthPercentage, heightPercentage,
                              rotation);
}

void CrossPromoUI::Hide() {
    if (CrossPromoUI* promo = Singleton()) promo->HideCrossPromo();
}

void CrossPromoUI::OnCreate() {
    _Singleton = this;
    // The consent service outlives the scene; OnDestroy takes the handlers back.
    TavrinGDPR& consent = Services::Get<TavrinGDPR>();
    Ref<CrossPromoUI> self(this);
    _consentOpened = consent.OnOpen.Add([self] {
        if (CrossPromoUI* promo = self.Get()) {
            // Read before Hide, which clears _active; afterwards the fact that the block was
            // showing would be lost.
            promo->_CrossPromoWasOpen = promo->_active;
            Hide();
        }
    });
    _consentClosed = consent.OnClosed.Add([self] {
        if (CrossPromoUI* promo = self.Get(); promo && promo->_CrossPromoWasOpen) Show();
    });
    _rect = RectTransform::Of(Node());
}

void CrossPromoUI::OnDestroy() {
    TavrinGDPR& consent = Services::Get<TavrinGDPR>();
    consent.OnOpen.Remove(_consentOpened);
    consent.OnClosed.Remove(_consentClosed);
}

void CrossPromoUI::OnEnable() {
    CrossPromoUI* previous = _Singleton.Get();
    // OnCreate already makes a new instance the current one, so this serves an older one that is
    // enabled again. The handover must precede ShowCrossPromo: hiding the other block later would
    // take down this one, since both drive the same network service.
    if (previous && previous != this) {
        previous->HideCrossPromo();
        _Singleton = this;
    }
    ShowCrossPromo();
    Log::Debugf("[CrossPromo] {} enabled", Node().Name());
}

void CrossPromoUI::OnFirstFrame() {
    if (Image* image = Placeholder.Get()) image->SetEnabled(false);
    if (Outline* outline = PlaceholderOutline.Get()) outline->SetEnabled(false);
    Log::Debugf("[CrossPromo] {} first frame, active: {}", Node().Name(),
                _active ? "True" : "False");
    HideCrossPromo();
}

void CrossPromoUI::OnDisable() {
    HideCrossPromo();
    Log::Debugf("[CrossPromo] {} disabled", Node().Name());
}

void CrossPromoUI::ShowCrossPromo() {
    RectTransform* rect = _rect.Get();
    if (!rect) return;
    SceneNode& node = Node();
    const Vec3 euler = node.LocalEulerAngles();
    const float tilt = euler.z;
    // Measured untilted: the network turns the block itself, about its own corners.
    node.SetLocalEulerAngles({euler.x, euler.y, 0});
    rect->ForceUpdateRectTransforms();
    // Canvases draw as screen overlays, so their world space is already screen pixels.
    const std::array<Vec3, 4> corners = rect->WorldCorners();
    const Vec2 topLeft{corners[1].x, corners[1].y};
    const Vec2 bottomRight{corners[3].x, corners[3].y};
    node.SetLocalEulerAngles({euler.x, euler.y, tilt});

    const float width = UIScreen::Width();
    const float height = UIScreen::Height();
    const float shorter = std::min(width, height);
    // Screen y grows upwards and the network's downwards, hence the subtraction. On a 1080 by 1920
    // screen, corners (108, 960) and (324, 744) give x 10, y 50, and width and height 216 / 1080 =
    // 20 each.
    ShowCrossPromo(topLeft.x / width * 100, 100 - topLeft.y / height * 100,
                   std::abs(bottomRight.x - topLeft.x) / shorter * 100,
                   std::abs(topLeft.y - bottomRight.y) / shorter * 100, -tilt);
}

void CrossPromoUI::ShowCrossPromo(float xPercentage, float yPercentage, float widthPercentage,
                                  float heightPercentage, float rotation) {
    // A block already showing keeps its place: new percentages take effect only after a hide.
    if (_active) return;
    Node().SetActive(true);
    SetEnabled(true);
    CrossPromoUI* promo = Singleton();
    // An inactive parent keeps the node inactive despite SetActive. Returning here leaves _active
    // false, so a later call can try again.
    if (!promo || !promo->Node().ActiveInHierarchy()) {
        Log::Warning("Attempting to show CrossPromo but it is not active in the hierarchy.");
        return;
    }
    // Enabling may have shown the block already (from the rectangle); the values asked for win.
    AdNetwork& network = Services::Get<AdNetwork>();
    network.InitializeCrossPromo();
    network.ShowCrossPromo(Percentage(xPercentage), Percentage(yPercentage),
                           Percentage(widthPercentage), Percentage(heightPercentage), rotation);
    _active = true;
}

void CrossPromoUI::HideCrossPromo() {
    if (!_active) return;
    Node().SetActive(false);
    AdNetwork& network = Services::Get<AdNetwork>();
    network.InitializeCrossPromo();
    network.HideCrossPromo();
    _active = false;
}

} // namespace clawline
