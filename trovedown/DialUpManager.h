#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trovedown {

// Room the download gives the enumeration of active dial-up connections.
inline constexpr std::size_t kDialUpRoom = 20;

// One active dial-up connection as the system's dial-up manager names it.
struct DialUpConnection {
    std::uintptr_t handle = 0;
    std::string entryName;

    bool operator==(const DialUpConnection&) const = default;
};

// The operating system's dial-up connection manager, behind a seam.
class IDialUpManager {
public:
    virtual ~IDialUpManager() = default;

    // Fills `connections` with the active dial-up connections, at most `room`
    // of them. False when the enumeration fails (including when more than
    // `room` connections are active).
    virtual bool EnumerateConnections(std::size_t room,
                                      std::vector<DialUpConnection>& connections) = 0;

    // Hangs `connection` up; false when that fails.
    virtual bool HangUp(const DialUpConnection& connection) = 0;
};

// A system without a dial-up manager: no connection is ever active, and there
// is nothing to hang up.
class CNoDialUpManager final : public IDialUpManager {
public:
    bool EnumerateConnections(std::size_t room,
                              std::vector<DialUpConnection>& connections) override;
    bool HangUp(const DialUpConnection& connection) override;
};

// The dial-up manager of this system.
IDialUpManager& SystemDialUpManager();

}  // namespace trovedown
