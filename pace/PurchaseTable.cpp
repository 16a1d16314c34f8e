/*
 * Writes a row per purchase in the order given; the plot script reads columns 2, 5, 6 and 7 by
 * number, so their places must stay.
 */
#include "pace/PurchaseTable.h"

#include <iomanip>

void writePurchaseTable(const std::vector<Purchase>& purchases, std::ostream& out) {
  out << "second,hours,item,price,kind,balance,rate\n";
  for (const Purchase& purchase : purchases) {
    // A rate of 1234 tenths is written as 123.4.
    out << purchase.second << ',' << std::fixed << std::setprecision(4) << static_cast<double>(purchase.second) / 3600
        << ',' << itemCode(purchase.item) << ',' << purchase.price << ',' << purchaseKind(purchase.item) << ','
        << purchase.balanceAfter << ',' << purchase.rateAfter / 10 << '.' << purchase.rateAfter % 10 << '\n';
  }
}
