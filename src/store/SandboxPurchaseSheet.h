#pragma once
#include <memory>

class SandboxPaymentStore;

// The desktop's test purchase sheet, over every page while the sandbox store asks about a purchase:
// "Test purchase — no money is charged", the product and its price, and the four answers a real
// store can give (approve, cancel, fail, ask someone to approve later).
void BuildSandboxPurchaseSheet(std::shared_ptr<SandboxPaymentStore> store);
