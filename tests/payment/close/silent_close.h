#pragma once

// Prompts that answer every close question with yes and say nothing, and print-outs that print nothing:
// for the terminal programs and benchmarks that close bills without anyone at the till.
#include "payment/close/closing.h"

namespace molvet::test {

struct Quiet : ClosePrompts, FiscalPrompts {
    void tell(const TaskText &) override {}
    bool confirm(const TaskText &) override { return true; }
    bool askRight(int) override { return true; }
    QString askReason() override { return {}; }
    FiscalPrompts &fiscal() override { return *this; }
    bool confirmLimit(const QString &) override { return true; }
    QString askTaxNumber() override { return {}; }
    void notice(const QString &) override {}
};

struct NoPrints : ClosingPrints {
    void closingReceipt(const QString &) override {}
    void closingFooter(const QString &) override {}
    void transferBill(const QString &) override {}
};

} // namespace molvet::test
