/*
 * Tests CurrencyManager::Transaction, which spends, checks or adds currency on the saved player
 * record and raises OnCurrenyChanged. The table runs one transaction per case from a given balance
 * and compares the result, the new balance and the events raised. A last test sends a balance at
 * the ceiling through the save file and back. The event is static, so the fixture removes its
 * handler when a test ends.
 */
#include "economy/CurrencyManager.h"
#include "game/GameFixture.h"
#include "platform/core/Log.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace clawline::test {
namespace {

/// The balance before, one transaction, and what must come of it.
struct TransactionCase {
    const char* Name;
    int Balance;
    BankTransaction Type;
    int Amount;
    bool Result;
    int BalanceAfter;
    /// (amount, newTotal) of each event raised.
    std::vector<std::pair<int, int>> Events;
};

void PrintTo(const TransactionCase& c, std::ostream* os) {
    *os << c.Name;
}

class TransactionTest : public GameFixture, public ::testing::WithParamInterface<TransactionCase> {
protected:
    TransactionTest() {
        PersistentData::Load();
        _handler = CurrencyManager::OnCurrenyChanged.Add(
            [this](int amount, int newTotal) { Raised.emplace_back(amount, newTotal); });
    }
    // The handler holds a pointer to this fixture; left in place, it would write into a destroyed
    // object at the next transaction.
    ~TransactionTest() override { CurrencyManager::OnCurrenyChanged.Remove(_handler); }

    std::vector<std::pair<int, int>> Raised;

private:
    EventHandlerId _handler;
};

TEST_P(TransactionTest, ChangesTheBalanceOnlyAsFarAsItMayAndSaysSo) {
    const TransactionCase& c = GetParam();
    // Written straight into the record, so setting up raises no event and Raised holds only what
    // the transaction caused.
    Record().Currency = c.Balance;
    EXPECT_EQ(CurrencyManager::Transaction(c.Type, c.Amount), c.Result);
    EXPECT_EQ(CurrencyManager::Currency(), c.BalanceAfter);
    EXPECT_EQ(Record().Currency, c.BalanceAfter);
    EXPECT_EQ(Raised, c.Events);
}

constexpr int CEILING = PersistentData::MAX_CURRENCY;

// Use is all or nothing: 41 from a balance of 40 takes nothing and raises nothing. Its event
// carries the amount taken as a positive number, {40, 0}. CanUse only answers and never raises an
// event, while Give raises one even for an amount of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransactionTest,
    ::testing::Values(
        TransactionCase{"UseExactlyTheBalance", 40, BankTransaction::Use, 40, true, 0, {{40, 0}}},
        TransactionCase{"UseOneMore", 40, BankTransaction::Use, 41, false, 40, {}},
        TransactionCase{"UseWithNothing", 0, BankTransaction::Use, 1, false, 0, {}},
        TransactionCase{"CanUseCovered", 40, BankTransaction::CanUse, 40, true, 40, {}},
        TransactionCase{"CanUseShort", 40, BankTransaction::CanUse, 41, false, 40, {}},
        TransactionCase{"Give", 40, BankTransaction::Give, 74, true, 114, {{74, 114}}},
        TransactionCase{"GiveNothing", 40, BankTransaction::Give, 0, true, 40, {{0, 40}}},
        // Past the int32 limit the balance once wrapped negative; it stops at the limit, and the
        // event says what was really added.
        TransactionCase{"GivePastTheCeiling",
                        CEILING - 10,
                        BankTransaction::Give,
                        INT_MAX,
                        true,
                        CEILING,
                        {{10, CEILING}}},
        TransactionCase{
            "GiveAtTheCeiling", CEILING, BankTransaction::Give, 5, true, CEILING, {{0, CEILING}}},
        TransactionCase{"UnknownType", 40, static_cast<BankTransaction>(7), 5, false, 40, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

class CurrencyTest : public GameFixture {};

TEST_F(CurrencyTest, ASaturatedBalanceComesBackWholeFromTheSaveFile) {
    PersistentData::Load();
    Record().Currency = 100;
    // 100 + INT_MAX does not fit, so the balance stops at CEILING, the largest value the save file
    // has to carry.
    ASSERT_TRUE(CurrencyManager::Transaction(BankTransaction::Give, INT_MAX));
    PersistentData::Save();
    // The relaunch comes between Save and Load, so the balance checked below has to come from the
    // file.
    Relaunch();
    PersistentData::Load();
    EXPECT_EQ(CurrencyManager::Currency(), CEILING);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, ""), 0) << "nothing cut back";
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
}

} // namespace
} // namespace clawline::test
