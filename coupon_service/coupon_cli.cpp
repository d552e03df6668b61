/*
 * Runs the coupon service's commands, which create, fill, list and serve a coupon database.
 * RunCommand picks the command, ReadFlags collects its name and value pairs, Require checks the
 * mandatory names, and only then does the command's own function run. Results go to out and
 * messages to err. The exit status is 2 for arguments that are wrong or missing and 1 when the
 * work itself fails.
 */
#include "coupon_cli.h"

#include <pthread.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>

#include "coupon_server.h"
#include "coupon_store.h"

namespace vf::coupons {

namespace {

constexpr const char* kUsage =
    "usage: vinefall-coupons create --db FILE\n"
    "       vinefall-coupons add --db FILE --code CODE (--gold N | --item CODE=N)... --uses N\n"
    "                            [--expires DATE]\n"
    "       vinefall-coupons list --db FILE\n"
    "       vinefall-coupons serve --db FILE --port N --cert FILE --key FILE\n"
    "                              (--api-key KEY | --api-key-file FILE) [--host ADDR]\n"
    "                              [--allow-origin ORIGIN]...\n"
    "--gold N stands for --item GOLD=N; items are listed in the reply in the order given.\n"
    "ORIGIN is a web page's scheme, host and port (http://127.0.0.1:8080, the default), whose\n"
    "scripts may read the replies; each --allow-origin adds one, replacing the default.\n"
    "DATE is YYYY-MM-DD (valid through that day, UTC) or YYYY-MM-DDTHH:MM:SSZ.\n";

// "--name value" pairs in the order given; a name may come more than once.
using Flags = std::multimap<std::string, std::string>;

// The name must be present, since the result of find is used unchecked: call this only for names
// that Require has passed. When a name was repeated, which of its values comes back is not
// specified.
const std::string& Get(const Flags& flags, const std::string& name) {
    return flags.find(name)->second;
}

// Reads the pairs; false with a message on a stray or unknown argument.
bool ReadFlags(const std::vector<std::string>& args, const std::vector<std::string>& known, Flags& flags,
               std::ostream& err) {
    // args[0] is the command, so pairs start at 1. Only names are checked against the known list:
    // in "--code --gold" the second word is taken as the value.
    for (size_t i = 1; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            err << "unknown argument \"" << name << "\" for " << args[0] << "\n" << kUsage;
            return false;
        }
        if (i + 1 >= args.size()) {
            err << name << " needs a value\n";
            return false;
        }
        // Equal names keep their insertion order in a multimap, which is what lets Add list items,
        // and Serve origins, in the order given.
        flags.emplace(name, args[i + 1]);
    }
    return true;
}

// Checks presence only, so an empty value passes, and reports just the first name that is absent.
bool Require(const Flags& flags, const std::vector<std::string>& names, std::ostream& err) {
    for (const std::string& n : names) {
        if (!flags.count(n)) {
            err << n << " is needed\n" << kUsage;
            return false;
        }
    }
    return true;
}

bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The whole text has to be the number: "12x" stops before the end, a value too large for int
    // sets ec, and "0" or "-3" fails the last test. out may already be changed when this gives
    // false, so callers must not use it then.
    return ec == std::errc() && p == end && out > 0;
}

std::string FormatExpiry(const std::optional<std::int64_t>& at) {
    if (!at) return "never";
    const auto t = static_cast<std::time_t>(*at);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The text takes 20 characters and a terminator for a four-digit year, the same form that
    // ParseExpiry reads.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// "GOLD=100,GEM=2"
std::string Items(const std::vector<CouponItem>& items) {
    std::string text;
    for (const CouponItem& item : items)
        text += (text.empty() ? "" : ",") + item.code + "=" + std::to_string(item.count);
    return text;
}

int Create(const Flags& flags, std::ostream& out, std::ostream& err) {
    CouponStore store;
    if (!store.Create(Get(flags, "--db"))) {
        err << store.lastError() << "\n";
        return 1;
    }
    out << "created " << Get(flags, "--db") << "\n";
    return 0;
}

// "CODE=COUNT" as an item; false for anything else.
bool ParseItem(const std::string& text, CouponItem& item) {
    const size_t eq = text.find('=');
    // Splits at the first '=' and refuses an empty code. "GEM=2" gives GEM and 2, while "A=B=2"
    // hands "B=2" to ParseCount and fails there.
    if (eq == std::string::npos || eq == 0) return false;
    item.code = text.substr(0, eq);
    return ParseCount(text.substr(eq + 1), item.count);
}

// Every argument is checked before the store is opened, so a command refused with status 2 leaves
// the database untouched.
int Add(const Flags& flags, std::ostream& out, std::ostream& err) {
    Coupon c;
    c.code = Get(flags, "--code");
    if (!ParseCount(Get(flags, "--uses"), c.maxUses)) {
        err << "--uses needs a whole number of at least 1\n";
        return 2;
    }
    if (const auto it = flags.find("--gold"); it != flags.end()) {
        CouponItem gold{"GOLD", 0};
        if (!ParseCount(it->second, gold.count)) {
            err << "--gold needs a whole number of at least 1\n";
            return 2;
        }
        c.items.push_back(gold);
    }
    const auto [first, last] = flags.equal_range("--item");
    for (auto it = first; it != last; ++it) {
        CouponItem item;
        if (!ParseItem(it->second, item)) {
            err << "--item needs CODE=COUNT with a count of at least 1, not \"" << it->second << "\"\n";
            return 2;
        }
        c.items.push_back(item);
    }
    if (c.items.empty()) {
        err << "--gold or --item is needed\n" << kUsage;
        return 2;
    }
    if (const auto it = flags.find("--expires"); it != flags.end()) {
        long long at = 0;
        if (!ParseExpiry(it->second, at)) {
            err << "--expires needs YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ, not \"" << it->second << "\"\n";
            return 2;
        }
        c.expiresAt = at;
    }
    CouponStore store;
    // Add runs only on a store that opened, so lastError tells of whichever step failed.
    if (!store.Open(Get(flags, "--db")) || !store.Add(c)) {
        err << store.lastError() << "\n";
        return 1;
    }
    out << "added " << c.code << ": " << Items(c.items) << ", " << c.maxUses << " uses, expires "
        << FormatExpiry(c.expiresAt) << "\n";
    return 0;
}

int List(const Flags& flags, std::ostream& out, std::ostream& err) {
    CouponStore store;
    if (!store.Open(Get(flags, "--db"))) {
        err << store.lastError() << "\n";
        return 1;
    }
    out << "code\titems\tuses left\tuses\texpires\n";
    for (const Coupon& c : store.List()) {
        out << c.code << "\t" << Items(c.items) << "\t" << c.usesLeft << "\t" << c.maxUses << "\t"
            << FormatExpiry(c.expiresAt) << "\n";
    }
    return 0;
}

// "http://host" or "https://host:port": what a browser sends as a page's origin.
bool IsOrigin(const std::string& text) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (text.rfind(scheme, 0) != 0) continue;
        const std::string_view rest = std::string_view(text).substr(scheme.size());
        return !rest.empty() && rest.find_first_of("/?#*@ ") == std::string_view::npos;
    }
    return false;
}

int Serve(const Flags& flags, std::ostream& out, std::ostream& err) {
    ServerSettings s;
    s.database = Get(flags, "--db");
    s.certificateFile = Get(flags, "--cert");
    s.keyFile = Get(flags, "--key");
    if (const auto it = flags.find("--host"); it != flags.end()) s.host = it->second;
    // The defaults go once, before the loop, so that several --allow-origin values add up instead
    // of replacing each other.
    if (flags.count("--allow-origin")) s.allowedOrigins.clear();
    for (auto [it, end] = flags.equal_range("--allow-origin"); it != end; ++it) {
        if (!IsOrigin(it->second)) {
            err << "--allow-origin needs a page origin such as http://127.0.0.1:8080, not \"" << it->second
                << "\"\n";
            return 2;
        }
        s.allowedOrigins.push_back(it->second);
    }
    const std::string& port = Get(flags, "--port");
    auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), s.port);
    // Text after the digits, as in "80a", is refused as well. So is 0, which Bind would take as a
    // request for any free port.
    if (ec != std::errc() || p != port.data() + port.size() || s.port < 1 || s.port > 65535) {
        err << "--port needs a port number from 1 to 65535\n";
        return 2;
    }
    // --api-key wins when both are given. From a file only the first line is the key.
    if (const auto it = flags.find("--api-key"); it != flags.end()) {
        s.apiKey = it->second;
    } else if (const auto file = flags.find("--api-key-file"); file != flags.end()) {
        std::ifstream in(file->second);
        std::getline(in, s.apiKey);
        // A last line without a newline still reads well, while a file that is empty or cannot be
        // opened fails here. A blank first line gets past this test and is refused by Bind as an
        // empty key.
        if (!in && s.apiKey.empty()) {
            err << "cannot read the API key from " << file->second << "\n";
            return 1;
        }
    } else {
        err << "--api-key or --api-key-file is needed\n" << kUsage;
        return 2;
    }
    CouponServer server(s);
    server.log = [&out](const std::string& line) { out << line << std::endl; };
    if (!server.Bind()) {
        err << server.lastError() << "\n";
        return 1;
    }
    // endl flushes, so the address is visible before Run blocks.
    out << "serving https://" << s.host << ":" << server.port() << "/api/UseCoupon.php" << std::endl;
    // Interrupt and terminate stop the server: a thread waits for them while the others block them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits this mask, so blocking has to come before the waiter and before Run
    // starts any threads. A thread without the mask could receive the signal and end the process
    // by the default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    server.Run();
    // The waiter blocks SIGTERM too, so the signal stays pending until sigwait takes it. If
    // sigwait has already returned for a real signal, this one does no harm.
    pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter when the server ended by itself
    // The waiter uses server and stopSignals by reference, so it must end before they go out of
    // scope.
    waiter.join();
    return 0;
}

}  // namespace

bool ParseExpiry(const std::string& text, long long& unixSeconds) {
    std::tm t{};
    // The time defaults to the last second of the day, so "2027-01-31" means 2027-01-31T23:59:59Z.
    int year = 0, month = 0, day = 0, hour = 23, minute = 59, second = 59;
    char tail = 0;
    if (text.size() == 10) {
        // The extra %c catches leftover text: "2027-1-311" also has 10 characters, but its final 1
        // lands in tail and makes the result 4 instead of 3.
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3) return false;
    } else if (text.size() == 20) {
        char t1 = 0, z = 0;
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c%c", &year, &month, &day, &t1, &hour,
                        &minute, &second, &z, &tail) != 8 ||
            t1 != 'T' || z != 'Z')
            return false;
    } else {
        return false;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    // std::tm counts years from 1900 and months from 0, so January 2027 is stored as 127 and 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm reads the fields as UTC whatever the local zone, and writes them back normalised. The
    // next check needs that: 2027-02-30 becomes 2 March, so tm_mday is 2 and not 30.
    const std::time_t at = timegm(&t);
    if (t.tm_mday != day) return false;  // 31 April and the like roll over
    unixSeconds = at;
    return true;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    Flags flags;
    if (command == "create") {
        // Reading comes before requiring, and the first failure stops the chain, so only one
        // message is printed.
        if (!ReadFlags(args, {"--db"}, flags, err) || !Require(flags, {"--db"}, err)) return 2;
        return Create(flags, out, err);
    }
    if (command == "add") {
        // --gold and --item are known but not required here, because either will do; Add itself
        // checks that there is at least one item.
        if (!ReadFlags(args, {"--db", "--code", "--gold", "--item", "--uses", "--expires"}, flags, err) ||
            !Require(flags, {"--db", "--code", "--uses"}, err))
            return 2;
        return Add(flags, out, err);
    }
    if (command == "list") {
        if (!ReadFlags(args, {"--db"}, flags, err) || !Require(flags, {"--db"}, err)) return 2;
        return List(flags, out, err);
    }
    if (command == "serve") {
        // The two API key flags are likewise left to Serve, which needs one of them.
        if (!ReadFlags(args,
                       {"--db", "--port", "--cert", "--key", "--api-key", "--api-key-file", "--host",
                        "--allow-origin"},
                       flags, err) ||
            !Require(flags, {"--db", "--port", "--cert", "--key"}, err))
            return 2;
        return Serve(flags, out, err);
    }
    err << kUsage;
    // Help that was asked for is a success; an unknown command is not, though both print the same
    // text to err.
    return command == "--help" || command == "-h" ? 0 : 2;
}

}  // namespace vf::coupons
