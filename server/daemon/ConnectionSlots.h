#pragma once
// How many connections the daemon holds open, in all and per address (AddressKey). A connection
// past either limit is closed as soon as it is accepted, before its TLS handshake costs anything.
// Thread-safe.

#include <map>
#include <mutex>
#include <string>

namespace server {

class ConnectionSlots;

/// A connection's place in the count, given back once (Release or destruction).
class ConnectionSlot {
  public:
    ConnectionSlot() = default;
    ConnectionSlot(ConnectionSlots* owner, std::string address)
        : owner_(owner), address_(std::move(address)) {}
    ConnectionSlot(ConnectionSlot&& other) noexcept;
    ConnectionSlot& operator=(ConnectionSlot&& other) noexcept;
    ~ConnectionSlot() { Release(); }

    void Release();
    const std::string& Address() const { return address_; }

  private:
    ConnectionSlots* owner_ = nullptr;
    std::string address_;
};

class ConnectionSlots {
  public:
    enum class Full { No, InAll, ForAddress };

    ConnectionSlots(int most, int mostPerAddress) : most_(most), mostPerAddress_(mostPerAddress) {}

    /// A slot for a connection from `address`, or which limit it would pass (`slot` untouched).
    Full Take(const std::string& address, ConnectionSlot& slot);
    int Open() const;

  private:
    friend class ConnectionSlot;
    void Give(const std::string& address);

    const int most_;
    const int mostPerAddress_;
    mutable std::mutex mutex_;
    int open_ = 0;
    std::map<std::string, int> perAddress_;
};

}  // namespace server
