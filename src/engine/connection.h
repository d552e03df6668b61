#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A registration that ends with its holder, in the manner of EnTT's scoped_connection. Every call
// that registers a listener (a button's click, the player data store's screens, the live shaft
// owners) returns one:
//
//     m_CloseClick = closeButton->onClick.AddListener([this] { OnCloseButtonClick(); });
//
// Keep the token in whoever the listener calls. When the token is destroyed, reassigned or
// disconnected, the listener is removed; nothing is unregistered by hand. A token that outlives
// what it registered with does nothing when it goes. Tokens move but do not copy; a default-made
// token holds nothing. Registration calls are [[nodiscard]]: a dropped token would end the
// registration at once. Main thread only.
class Connection {
public:
    Connection() = default;
    // `disconnect` runs at most once, and only while `registry` (the registry's lifetime) is alive.
    Connection(std::weak_ptr<void> registry, std::function<void()> disconnect)
        : registry_(std::move(registry)), disconnect_(std::move(disconnect)) {}
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : registry_(std::move(other.registry_)), disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            registry_ = std::move(other.registry_);
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }

    // Removes the listener now (nothing when already done or when the registry is gone).
    void Disconnect() {
        std::function<void()> disconnect = std::exchange(disconnect_, nullptr);
        if (disconnect && !registry_.expired()) disconnect();
        registry_.reset();
    }
    bool connected() const { return disconnect_ && !registry_.expired(); }

private:
    std::weak_ptr<void> registry_;
    std::function<void()> disconnect_;
};

// Several tokens in one member, for a holder with many registrations (a dialog's buttons).
class Connections {
public:
    Connections& operator+=(Connection connection) {
        list_.push_back(std::move(connection));
        return *this;
    }
    void DisconnectAll() { list_.clear(); }

private:
    std::vector<Connection> list_;
};

// What a registry keeps so that its tokens can tell whether it is still alive: hand Weak() to each
// Connection it makes. Made on first use; a registry holding one does not copy.
class ConnectionAnchor {
public:
    ConnectionAnchor() = default;
    ConnectionAnchor(const ConnectionAnchor&) = delete;
    ConnectionAnchor& operator=(const ConnectionAnchor&) = delete;
    std::weak_ptr<void> Weak() {
        if (!alive_) alive_ = std::make_shared<char>();
        return alive_;
    }

private:
    std::shared_ptr<char> alive_;
};

}  // namespace engine
