#pragma once

#include "bills/bill_printer.h"
#include "payment/close/closing.h"

namespace molvet {

// The closes' print-outs on the hall's printers: the closing receipt and footer, and bill format 1
// again with the transfer block.
class BillClosingPrints : public ClosingPrints {
public:
    explicit BillClosingPrints(bills::BillPrinter &printer) : m_printer(printer) {}

    void closingReceipt() override { m_printer.closingReceipt(); }
    void closingFooter() override { m_printer.closingFooter(); }
    void transferBill() override {
        int tag = bills::TransferTag;
        m_printer.print(1, tag);
    }

private:
    bills::BillPrinter &m_printer;
};

} // namespace molvet
