#pragma once

#include "bills/bill_printer.h"
#include "payment/close/closing.h"

#include <QString>

#include <optional>
#include <utility>

namespace molvet {

// The closes' print-outs on the hall's printers: the closing receipt and footer, and bill format 1
// again with the transfer block. The bill printer prints the request it was made with; the payment text
// goes into it before the print-out that carries it. What they printed is kept for the caller, who
// writes it where it belongs once the close returns (keepClosingPrints in close_context.h).
class BillClosingPrints : public ClosingPrints {
public:
    // The payment text the last print-out carried, and the transfer bill's result; absent when no
    // print-out was made since the last takePrinted().
    struct Printed {
        std::optional<QString> paymentText;
        std::optional<bills::BillPrintResult> transferBill;
    };

    explicit BillClosingPrints(bills::BillPrinter &printer) : m_printer(printer) {}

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
        m_printed.transferBill = m_printer.print(1, tag);
    }

    // What was printed, handed over once: the next close starts with nothing printed.
    Printed takePrinted() { return std::exchange(m_printed, {}); }

private:
    void setPaymentText(const QString &text) {
        m_printed.paymentText = text;
        m_printer.setPaymentText(text);
    }

    bills::BillPrinter &m_printer;
    Printed m_printed;
};

} // namespace molvet
