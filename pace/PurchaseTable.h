#pragma once

#include <ostream>
#include <vector>

#include "pace/Purchase.h"

// Writes every purchase as CSV: second, hours, item, price (whole balls, as
// charged), kind, and the balance and rate (balls a second) right after it.
void writePurchaseTable(const std::vector<Purchase>& purchases, std::ostream& out);
