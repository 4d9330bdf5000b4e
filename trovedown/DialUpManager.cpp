#include "DialUpManager.h"

namespace trovedown {

bool CNoDialUpManager::EnumerateConnections(std::size_t /*room*/,
                                            std::vector<DialUpConnection>& connections) {
    connections.clear();
    return true;
}

bool CNoDialUpManager::HangUp(const DialUpConnection& /*connection*/) {
    // There is no such connection to hang up.
    return false;
}

IDialUpManager& SystemDialUpManager() {
    static CNoDialUpManager manager;
    return manager;
}

}  // namespace trovedown
