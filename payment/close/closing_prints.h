#pragma once

#include "app/context.h"
#include "bills/bill_printer.h"
#include "payment/close/closing.h"

namespace molvet {

// The closes' print-outs on the hall's printers: the closing receipt and footer, and bill format 1
// again with the transfer block. The bill printer reads the context it was made with; the payment text
// goes into that context's edtodemetipi1 before the print-out that carries it.
class BillClosingPrints : public ClosingPrints {
public:
    BillClosingPrints(bills::BillPrinter &printer, Context &context) : m_printer(printer), m_context(context) {}

    void closingReceipt(const QString &paymentText) override {
        m_context.edtodemetipi1 = paymentText;
        m_printer.closingReceipt();
    }
    void closingFooter(const QString &paymentText) override {
        m_context.edtodemetipi1 = paymentText;
        m_printer.closingFooter();
    }
    void transferBill(const QString &paymentText) override {
        m_context.edtodemetipi1 = paymentText;
        int tag = bills::TransferTag;
        m_printer.print(1, tag);
    }

private:
    bills::BillPrinter &m_printer;
    Context &m_context;
};

} // namespace molvet
