/*
 * Counts open connections, in all and per address, under one mutex. Take admits a connection only
 * when both counts are below their limits. The ConnectionSlot it hands out gives the counts back
 * once, either on Release or when it is destroyed. Moving a slot hands over that duty, so each
 * admission is given back exactly once.
 */
#include "server/daemon/ConnectionSlots.h"

#include <utility>

namespace server {

ConnectionSlot::ConnectionSlot(ConnectionSlot&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), address_(std::move(other.address_)) {}

ConnectionSlot& ConnectionSlot::operator=(ConnectionSlot&& other) noexcept {
    if (this != &other) {
        // Gives back the count this slot held before it takes over the other one.
        Release();
        owner_ = std::exchange(other.owner_, nullptr);
        address_ = std::move(other.address_);
    }
    return *this;
}

void ConnectionSlot::Release() {
    // The exchange clears owner_ first, so a second Release or the destructor gives nothing back.
    if (owner_) std::exchange(owner_, nullptr)->Give(address_);
}

ConnectionSlots::Full ConnectionSlots::Take(const std::string& address, ConnectionSlot& slot) {
    {
        const std::lock_guard lock(mutex_);
        if (open_ >= most_) return Full::InAll;
        int& fromAddress = perAddress_[address];
        if (fromAddress >= mostPerAddress_) return Full::ForAddress;
        ++fromAddress;
        ++open_;
    }
    // The assignment releases any count `slot` held before.
    slot = ConnectionSlot(this, address);
    return Full::No;
}

void ConnectionSlots::Give(const std::string& address) {
    const std::lock_guard lock(mutex_);
    --open_;
    // An address whose count reaches zero leaves the map, so the map only holds addresses that
    // still have connections.
    if (const auto it = perAddress_.find(address); it != perAddress_.end() && --it->second <= 0)
        perAddress_.erase(it);
}

int ConnectionSlots::Open() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace server
