#include "economy/CurrencyManager.h"

#include "game/save/PersistentData.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cstdint>

namespace clawline {

namespace {

/// A large payout once wrapped the int32 balance negative; it stops at the limit instead, which
/// the save file keeps as it is.
int Saturated(std::int64_t total) {
    return static_cast<int>(std::min<std::int64_t>(total, PersistentData::MAX_CURRENCY));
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
        if (balance > before) SoundManager::Play(SoundEffect::Coin);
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
