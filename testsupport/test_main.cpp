// The main of every test program: a Qt application on the offscreen
// platform, and an application-data folder of its own so that no test
// touches the user's settings.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char pattern[] = "/tmp/orvindale-test-home-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (home) {
        setenv("HOME", home, 1);
        setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (home) {
        std::error_code error;
        std::filesystem::remove_all(home, error);
    }
    return result;
}
