#pragma once

namespace clawline {

/// What a coin transaction does.
enum class BankTransaction {
    /// Spend, if the balance covers it.
    Use = 0,
    /// Pay.
    Give = 1,
    /// Ask whether the balance covers an amount; changes nothing.
    CanUse = 2,
};

} // namespace clawline
