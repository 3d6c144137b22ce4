#pragma once

#include "app/context.h"
#include "bills/bill_context.h"
#include "bills/bill_printer.h"
#include "payment/close/closing.h"

namespace molvet {

// The closes' print-outs on the hall's printers: the closing receipt and footer, and bill format 1
// again with the transfer block. The bill printer prints the request it was made with; the payment text
// goes into it, and into the context's edtodemetipi1, before the print-out that carries it.
class BillClosingPrints : public ClosingPrints {
public:
    BillClosingPrints(bills::BillPrinter &printer, Context &context) : m_printer(printer), m_context(context) {}

    void closingReceipt(const QString &paymentText) override {
        setPaymentText(paymentText);
        m_printer.closingReceipt();
    }
    void closingFooter(const QString &paymentText) override {
        setPaymentText(paymentText);
        m_printer.closingFooter();
    }
    void transferBill(const QString &paymentText) override {
        setPaymentText(paymentText);
        int tag = bills::TransferTag;
        bills::keepBillPrint(m_context, m_printer.print(1, tag));
    }

private:
    void setPaymentText(const QString &text) {
        m_context.edtodemetipi1 = text;
        m_printer.setPaymentText(text);
    }

    bills::BillPrinter &m_printer;
    Context &m_context;
};

} // namespace molvet
