#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vf::coupons {

// The service's command line (arguments after the program name); gives the exit status.
//   create --db FILE
//   add    --db FILE --code CODE (--gold N | --item CODE=N)... --uses N
//          [--expires YYYY-MM-DD | YYYY-MM-DDTHH:MM:SSZ]
//   list   --db FILE
//   serve  --db FILE --port N --cert FILE --key FILE (--api-key KEY | --api-key-file FILE) [--host ADDR]
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "2027-01-31" (valid through the end of that day, UTC) or "2027-01-31T12:00:00Z" as Unix seconds;
// false for anything else.
bool ParseExpiry(const std::string& text, long long& unixSeconds);

}  // namespace vf::coupons
