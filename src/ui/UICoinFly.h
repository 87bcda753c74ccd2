#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace clawline {

class Image;
class RectTransform;
class Text;

/// Coins that fly from where they were earned to the coin counter, which counts them in as
/// they land. Only a show: the coins were paid before they set off. The coin pictures are made
/// with the scene and reused in turn, so a second burst takes over the oldest.
class UICoinFly final : public Component {
public:
    /// Coins of one burst, however much it pays: enough to read as a shower, few enough to
    /// follow with the eye.
    static constexpr int MIN_COINS = 4;
    static constexpr int MAX_COINS = 12;
    /// Seconds from the first coin's pop to the last coin's landing, at most.
    static constexpr float FLIGHT_SECONDS = 0.55f;
    static constexpr float STAGGER_SECONDS = 0.05f;

    /// The coin pictures, inactive at rest.
    std::vector<Ref<Image>> Coins;
    /// Where the coins land: the counter's coin icon.
    Ref<RectTransform> Target;
    /// The counter's number.
    Ref<Text> Counter;

    /// How many coins show a payout of that many coins.
    static int CoinsFor(int amount);
    /// Shows a balance on the counter at once.
    void ShowBalance(int balance);
    /// Sends `coins` coins from the middle of `source`; the counter goes from `from` to `to`
    /// as they land, and reads `to` once the last is in.
    void Fly(RectTransform& source, int coins, int from, int to);
    /// Coins still on their way.
    int InFlight() const { return _inFlight; }

private:
    void Land(int from, int to, int index, int coins);

    std::size_t _next = 0;
    int _inFlight = 0;
};

} // namespace clawline
