/*
 * Checks that a listener is called only while its token holds the registration, however that ends:
 * by scope, by Disconnect, by assignment, or because the event goes first. Most listeners append
 * to a vector that is compared as a whole. A missing call, an extra call and a wrong order
 * therefore all fail.
 */
#include "engine/connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"

namespace {

using Event = engine::UiEvent<int>;

TEST(ConnectionTest, ListenerStaysUntilItsTokenGoes) {
    Event event;
    std::vector<std::string> calls;
    engine::Connection kept = event.AddListener([&](int v) { calls.push_back("kept " + std::to_string(v)); });
    {
        // Lives to the end of this block, so the raise of 1 reaches both listeners and the raise
        // of 2 only the kept one.
        const engine::Connection scoped =
            event.AddListener([&](int v) { calls.push_back("scoped " + std::to_string(v)); });
        event.Invoke(1);
    }
    event.Invoke(2);
    kept.Disconnect();
    EXPECT_FALSE(kept.connected());
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept 1", "scoped 1", "kept 2"}));
}

TEST(ConnectionTest, MovedTokenCarriesTheRegistrationAndAssignmentEndsTheOldOne) {
    Event event;
    std::vector<std::string> calls;
    engine::Connection first = event.AddListener([&](int) { calls.push_back("first"); });
    engine::Connection moved = std::move(first);
    EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move): a moved-from token holds nothing
    EXPECT_TRUE(moved.connected());
    first = engine::Connection();  // ending an empty token changes nothing
    event.Invoke(0);
    // The assignment ends the registration that moved held until now, so the second raise adds
    // "second" and no further "first".
    moved = event.AddListener([&](int) { calls.push_back("second"); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(ConnectionTest, ListenerRemovedDuringARaiseIsNotCalledAfterwards) {
    Event event;
    std::vector<std::string> calls;
    // Declared ahead of first because that listener captures it by reference; it is filled only
    // afterwards.
    engine::Connection second;
    engine::Connection first = event.AddListener([&](int) {
        calls.push_back("first");
        second.Disconnect();
        first.Disconnect();  // a listener may also end its own registration
    });
    second = event.AddListener([&](int) { calls.push_back("second"); });
    const engine::Connection third = event.AddListener([&](int) { calls.push_back("third"); });
    event.Invoke(0);
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(ConnectionTest, TokenOutlivingItsEventDoesNothingWhenItGoes) {
    auto event = std::make_unique<Event>();
    engine::Connections tokens;
    tokens += event->AddListener([](int) {});
    engine::Connection token = event->AddListener([](int) {});
    // Both tokens are still held here, so every call below runs with the event already destroyed.
    event.reset();
    EXPECT_FALSE(token.connected());
    token.Disconnect();
    tokens.DisconnectAll();
}

}  // namespace
