/*
 * Hands out message numbers from 0xC000 upward, one per distinct name with ASCII case ignored, and
 * looks a number's name back up. A map from folded names gives the number, and a vector indexed by
 * number minus the base keeps the first spelling registered, so both stay in step because entries
 * are only appended.
 */
#include "platform/core/RegisteredMessages.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

struct Registry {
    std::map<std::string, UINT> byFoldedName;
    std::vector<std::string> names; // index = number - kFirstRegistered
};

// Built on first use, so globals of other units may register during their own initialisation.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

std::string Folded(const char* name)
{
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

UINT RegisterWindowMessage(LPCTSTR name)
{
    if (!name || !*name)
        return 0;
    Registry& registry = TheRegistry();
    std::string key = Folded(name);
    auto found = registry.byFoldedName.find(key);
    if (found != registry.byFoldedName.end())
        return found->second;
    // The next number follows the count of names so far: the third new name gets 0xC002.
    UINT number = kFirstRegistered + static_cast<UINT>(registry.names.size());
    if (number > kLastRegistered)
        return 0;
    registry.byFoldedName.emplace(std::move(key), number);
    registry.names.emplace_back(name);
    return number;
}

namespace platform::core {

LPCTSTR RegisteredMessageName(UINT message)
{
    const Registry& registry = TheRegistry();
    // The subtraction runs only after the lower-bound test, so the unsigned value cannot wrap.
    if (message < kFirstRegistered || message - kFirstRegistered >= registry.names.size())
        return nullptr;
    return registry.names[message - kFirstRegistered].c_str();
}

} // namespace platform::core
