#include "bill_formats.h"

namespace molvet::bills {

LineBuffer composeClosingReceipt(const BillData &) {
    return {};
}

LineBuffer composeClosingFooter(const BillData &) {
    return {};
}

} // namespace molvet::bills
