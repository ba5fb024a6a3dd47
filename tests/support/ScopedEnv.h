#pragma once
// Sets (or, with a null value, clears) an environment variable for one scope.

#include <optional>
#include <string>

namespace trov::test {

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace trov::test
