// The user's settings and cache folders as the program finds them outside the
// tests: from the XDG variables, else below HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

// Sets or clears an environment variable for the test and gives the earlier
// value back at its end.
class EnvironmentValue {
  public:
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvironmentValue() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* xdg;   // XDG_CONFIG_HOME and XDG_CACHE_HOME, null: unset
    const char* home;  // HOME, null: unset
    const char* config;
    const char* cache;
};

TEST(UserFolders, FollowTheXdgVariablesElseHome) {
    const FolderCase cases[] = {
        {"/tmp/xdg", "/home/ann", "/tmp/xdg", "/tmp/xdg"},
        {"/tmp/xdg//", "/home/ann", "/tmp/xdg", "/tmp/xdg"},
        {nullptr, "/home/ann", "/home/ann/.config", "/home/ann/.cache"},
        {"", "/home/ann/", "/home/ann/.config", "/home/ann/.cache"},
        // A relative folder is not a base folder and is passed over.
        {"relative/dir", "/home/ann", "/home/ann/.config", "/home/ann/.cache"},
        {nullptr, nullptr, "", ""},
        {nullptr, "not/absolute", "", ""},
    };
    platform::headless::Session session;
    for (const FolderCase& c : cases) {
        EnvironmentValue config("XDG_CONFIG_HOME", c.xdg);
        EnvironmentValue cache("XDG_CACHE_HOME", c.xdg);
        EnvironmentValue home("HOME", c.home);
        // The back end's own answer, which the scripted session replaces by
        // folders inside its program folder.
        EXPECT_EQ(session.Backend::userConfigFolder(), c.config) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(session.Backend::userCacheFolder(), c.cache) << (c.xdg ? c.xdg : "(unset)");
    }
    EXPECT_EQ(platform::userConfigFolder(), session.programFolder() + "/config-home");
    EXPECT_EQ(platform::userCacheFolder(), session.programFolder() + "/cache-home");
}

}  // namespace
