#include "economy/CurrencyManager.h"

#include "game/save/PersistentData.h"

#include <algorithm>
#include <cstdint>

namespace clawline {

namespace {

/// A balance past the record's ceiling would be cut back, with a problem logged, the next time
/// the save is read; stopping there keeps what the player sees and what the file keeps the same.
int Saturated(std::int64_t total) {
    return static_cast<int>(std::min<std::int64_t>(total, PersistentData::MAX_COUNTER));
}

void Changed(int amount, int newTotal) {
    if (CurrencyManager::OnCurrenyChanged.HasSubscribers())
        CurrencyManager::OnCurrenyChanged.Invoke(amount, newTotal);
}

} // namespace

int CurrencyManager::Currency() {
    return PersistentData::PlayerData().Currency;
}

bool CurrencyManager::Transaction(BankTransaction type, int amount) {
    int& balance = PersistentData::PlayerData().Currency;
    switch (type) {
    case BankTransaction::CanUse:
        return balance >= amount;
    case BankTransaction::Give: {
        const int before = balance;
        balance = Saturated(std::int64_t{before} + amount);
        Changed(balance - before, balance);
        return true;
    }
    case BankTransaction::Use:
        if (balance < amount) return false;
        balance = Saturated(std::int64_t{balance} - amount);
        Changed(amount, balance);
        return true;
    }
    return false;
}

} // namespace clawline
