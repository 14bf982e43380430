#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Every test program gets a home of its own in the temporary folder, set before anything reads
// the account's folders (Qt's test-mode paths lie in the home too) and removed when the program
// ends: nothing of the developer's home is read or written, and nothing is left behind. The
// programs a test starts inherit it.
class TestHome {
public:
    TestHome()
    {
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        std::string pattern = (temp / "ravelt-test-home-XXXXXX").string();
        if (error || !::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "ravelt tests: cannot make a home in the temporary folder %s\n",
                         temp.c_str());
            std::abort();
        }
        root_ = pattern;
        Point("HOME", "home");
        Point("XDG_CONFIG_HOME", "config");
        Point("XDG_DATA_HOME", "data");
        Point("XDG_CACHE_HOME", "cache");
        Point("XDG_STATE_HOME", "state");
        // The runtime folder must be the owner's alone, or Qt refuses it.
        ::chmod(Point("XDG_RUNTIME_DIR", "runtime").c_str(), 0700);
    }

    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    ~TestHome()
    {
        // A forked child that ends through exit() leaves its parent's home alone.
        if (::getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string Point(const char *variable, const char *name) const
    {
        const std::filesystem::path folder = root_ / name;
        std::error_code ignored;
        std::filesystem::create_directory(folder, ignored);
        ::setenv(variable, folder.c_str(), 1);
        return folder.string();
    }

    std::filesystem::path root_;
    pid_t owner_ = ::getpid();
};

const TestHome kTestHome;

} // namespace
