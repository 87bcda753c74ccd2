#pragma once

#include "economy/BankTransaction.h"
#include "platform/scene/Event.h"

namespace clawline {

/// Raised after every change of the balance with the transaction's amount (positive for
/// spending and paying alike) and the new balance.
using CurrencyChangedDelegate = Event<int /*amount*/, int /*newTotal*/>;

/// The only way the game spends or pays coins. The balance lives in the player record; a
/// transaction changes the live record only, and the caller's next save makes it last.
class CurrencyManager final {
public:
    CurrencyManager() = delete;

    /// Static, so it outlives scene loads: a subscriber that goes with its scene must remove
    /// its handler when it is destroyed.
    static inline CurrencyChangedDelegate OnCurrenyChanged;

    /// The balance.
    static int Currency();
    /// Use spends only what the balance covers; Give pays up to the int32 limit (which the
    /// save file keeps), and the event carries what was actually added; CanUse only answers. False
    /// when nothing was spent, or for a type that is none of the three.
    static bool Transaction(BankTransaction type, int amount);
};

} // namespace clawline
