#pragma once

namespace molvet {

class Db;

// Recomputes every account card's balance from its movements: Borc and Alacak of each Q_Customer row
// become the sums of Borc and Alacak of the Q_Customer_details rows with its HESNO, Bakiye their
// difference; a card without movements gets 0 in all three. One transaction: either every card is
// recomputed or none is.
void recomputeAccountBalances(Db &db);

} // namespace molvet
