// A run that shows its dialogs (--dialog) on a real X display, stopped while
// a dialog waits for a person: SIGTERM, SIGHUP and Ctrl+C each close the
// dialog and end the run cancelled, exit status 3, nothing written. The
// display is an X server of the test's own (Xvfb), and the test waits for
// the dialog's window to be mapped there before it sends the signal; for a
// run the dialog started, for the run's progress line on the terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "PseudoTerminal.h"
#include "SpawnedBatch.h"
#include "TestPaths.h"
#include "TextPdf.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWaitMs = 120000;
// A stopped run ends within moments; this bound only keeps a run that does
// not from holding the test for ever.
constexpr int kStopSeconds = 60;

// An X server (Xvfb) on a free display of its own, for as long as the
// object lives. It does not start over when its last client leaves (as an
// X server otherwise does, refusing connections for a moment): the cases
// follow each other quickly.
class XServer {
public:
    XServer()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> whole = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp",
                                          "-noreset", "-screen", "0", "1280x1024x24"};
        std::vector<char*> argv;
        for (std::string& argument : whole)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd waiting {ready[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && poll(&waiting, 1, kWaitMs) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (c == '\n' && !number.empty())
            m_display = ":" + number;
    }
    ~XServer()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":N"; empty when the server did not start.
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Hears the top-level windows mapped on a display from the moment it is
// made.
class MappedWindows {
public:
    explicit MappedWindows(const std::string& display)
    {
        m_connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_request_check(m_connection, xcb_change_window_attributes_checked(m_connection, root, XCB_CW_EVENT_MASK, &mask));
    }
    ~MappedWindows() { xcb_disconnect(m_connection); }
    MappedWindows(const MappedWindows&) = delete;
    MappedWindows& operator=(const MappedWindows&) = delete;

    // Waits until a window titled `title` is mapped, and answers it; none
    // (XCB_NONE) when none was within the time given.
    xcb_window_t waitFor(const std::string& title)
    {
        pollfd waiting {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!xcb_connection_has_error(m_connection)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                std::free(event);
                if (mapped && titleOf(window) == title)
                    return window;
            }
            if (poll(&waiting, 1, kWaitMs) != 1)
                return XCB_NONE;
        }
        return XCB_NONE;
    }

    // Waits until `window` has the keyboard's focus (the program that shows
    // it has been told, ahead of any key sent after this); false when it
    // did not within the time given.
    bool waitForFocus(xcb_window_t window)
    {
        const uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_request_check(m_connection, xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask));
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const bool has = focus && focus->focus == window;
        std::free(focus);
        pollfd waiting {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!has && !xcb_connection_has_error(m_connection)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool in = (event->response_type & 0x7f) == XCB_FOCUS_IN &&
                                reinterpret_cast<xcb_focus_in_event_t*>(event)->event == window;
                std::free(event);
                if (in)
                    return true;
            }
            if (poll(&waiting, 1, kWaitMs) != 1)
                return false;
        }
        return has;
    }

    // Types the keys (keysyms) into `window`, each pressed and let go, as
    // the keyboard would send them to the window that has the focus.
    void type(xcb_window_t window, const std::vector<xcb_keysym_t>& keys)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        if (!mapping)
            return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        for (const xcb_keysym_t key : keys) {
            int code = 0;
            for (int i = 0; i < count && !code; ++i)
                if (symbols[i * mapping->keysyms_per_keycode] == key)
                    code = setup->min_keycode + i;
            for (const uint8_t kind : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
                xcb_key_press_event_t event {};
                event.response_type = kind;
                event.detail = static_cast<xcb_keycode_t>(code);
                event.time = XCB_CURRENT_TIME;
                event.root = root;
                event.event = window;
                event.child = XCB_NONE;
                event.same_screen = 1;
                xcb_send_event(m_connection, 0, window,
                               kind == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                               reinterpret_cast<const char*>(&event));
            }
        }
        xcb_flush(m_connection);
        std::free(mapping);
    }

private:
    std::string titleOf(xcb_window_t window)
    {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (!reply)
            return {};
        const std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                                static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return title;
    }

    xcb_connection_t* m_connection = nullptr;
};

// Sets (or with no value unsets) an environment variable of this process,
// which the runs it starts inherit, until the object goes.
class Variable {
public:
    Variable(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* was = std::getenv(name))
            m_was = was;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~Variable() { m_was ? setenv(m_name, m_was->c_str(), 1) : unsetenv(m_name); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_was;
};

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The run stopped ended in order, soon after the signal: cancelled, exit
// status 3.
void ExpectEndedCancelled(const testsupport::SpawnedEnd& end, const std::string& file = "handbook.pdf")
{
    EXPECT_FALSE(end.killed) << "still running " << kStopSeconds << " s after the signal\n" << end.output;
    EXPECT_EQ(end.signal, 0) << end.output;
    EXPECT_EQ(end.status, 3) << end.output;
    EXPECT_NE(end.output.find(file + ": cancelled"), std::string::npos) << end.output;
}

using Terminal = testsupport::PseudoTerminal;

// The folder of stamp profiles in `folder`'s data folder (XDG_DATA_HOME),
// holding the profile Bates.nxp of the samples.
fs::path ProfilesWithBates(const testsupport::ScratchFolder& folder)
{
    const fs::path profiles = folder.path() / "data" / "Tolvek" / "PDF Orvindale" / "Profiles";
    fs::create_directories(profiles);
    fs::copy_file(testsupport::sourceDir() + "/samples/bates.nxp", profiles / "Bates.nxp");
    return profiles;
}

// The environment of a run whose stamp profile manager shows on
// `server`'s display (X11), over the profiles in `folder`'s data folder,
// for as long as the object lives.
struct ManagerOnDisplay {
    ManagerOnDisplay(const XServer& server, const testsupport::ScratchFolder& folder)
        : display("DISPLAY", server.display()), wayland("WAYLAND_DISPLAY", std::nullopt),
          platform("QT_QPA_PLATFORM", "xcb"), data("XDG_DATA_HOME", (folder.path() / "data").string())
    {
    }
    const Variable display, wayland, platform, data;
};

TEST(BatchDialogStop, AStopSignalClosesTheOpenDialogAndEndsTheRunCancelled)
{
    const XServer server;
    ASSERT_NE(server.display(), "") << "Xvfb did not start";
    const struct Case {
        int signal;
        const char* name;
        std::optional<std::string> platform; // QT_QPA_PLATFORM
        std::vector<std::string> run;        // the action, before the file
        const char* title;                   // of the dialog that opens
    } cases[] = {
        {SIGTERM, "SIGTERM", "xcb", {"--command", "QMPX_Split", "--set", "TargetFolderName:string=out/"}, "Split File"},
        {SIGHUP, "SIGHUP", "wayland;xcb", {"--command", "TocCmd", "--output-dir", "out"}, "Build Table of Contents"},
        {SIGINT, "SIGINT", std::nullopt, {"--command", "EditBookmarkCmd", "--output-dir", "out"}, "Add Bookmarks"},
        // The second step's dialog is not left waiting either.
        {SIGTERM, "SIGTERM", "xcb", {"--sequence", "toc-then-split.seq", "--output-dir", "out"}, "Build Table of Contents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.run[1]);
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        fs::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.path() / "handbook.pdf");
        std::ofstream(folder.file("toc-then-split.seq")) << "orvindale-sequence 1\ncommand TocCmd\n"
                                                            "command QMPX_Split\n  set TargetFolderName:string=out/\n";
        const std::string input = Bytes(folder.file("handbook.pdf"));

        const Variable display("DISPLAY", server.display());
        const Variable wayland("WAYLAND_DISPLAY", std::nullopt);
        const Variable platform("QT_QPA_PLATFORM", c.platform);
        MappedWindows windows(server.display());
        std::vector<std::string> arguments = {"--dialog"};
        arguments.insert(arguments.end(), c.run.begin(), c.run.end());
        arguments.push_back("handbook.pdf");
        const std::string outputPath = folder.file("output.txt");
        const pid_t pid = testsupport::SpawnBatch(arguments, folder.path(), outputPath);
        ASSERT_GT(pid, 0);
        const bool opened = windows.waitFor(c.title) != XCB_NONE;
        kill(pid, c.signal);
        const testsupport::SpawnedEnd end = testsupport::WaitForBatchWithin(pid, outputPath, kStopSeconds);
        ASSERT_TRUE(opened) << end.output;
        ExpectEndedCancelled(end);
        EXPECT_EQ(folder.entryNames(), (std::vector<std::string>{"handbook.pdf", "out", "output.txt", "toc-then-split.seq"}))
            << end.output;
        EXPECT_TRUE(fs::is_empty(folder.path() / "out")) << end.output;
        EXPECT_EQ(Bytes(folder.file("handbook.pdf")), input);
    }
}

// A stamp's dialog open over the stamp profile manager, as a person opens
// it (the profile's stamp chosen in the list, Edit Stamp... pressed, from
// the keyboard): one SIGTERM closes both, as their Cancel would, and ends
// the run cancelled. The profile is as it was; nothing is stamped.
TEST(BatchDialogStop, OneStopSignalClosesAStampDialogAndTheManagerUnderIt)
{
    const XServer server;
    ASSERT_NE(server.display(), "") << "Xvfb did not start";
    testsupport::ScratchFolder folder;
    const fs::path profiles = ProfilesWithBates(folder);
    const std::string profile = Bytes((profiles / "Bates.nxp").string());
    fs::create_directory(folder.path() / "out");
    fs::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.path() / "handbook.pdf");
    const std::string input = Bytes(folder.file("handbook.pdf"));

    const ManagerOnDisplay environment(server, folder);
    MappedWindows windows(server.display());
    const std::string outputPath = folder.file("output.txt");
    const pid_t pid = testsupport::SpawnBatch({"--dialog", "--command", "StamperCmd", "--output-dir", "out", "handbook.pdf"},
                                              folder.path(), outputPath);
    ASSERT_GT(pid, 0);
    const xcb_window_t manager = windows.waitFor("Stamp Profile Manager");
    // The focus starts on Stamp: on to the list, the profile opened, its
    // stamp chosen, on past New Profile and Add Stamp to Edit Stamp...
    constexpr xcb_keysym_t kTab = 0xff09, kRight = 0xff53, kDown = 0xff54, kSpace = 0x20;
    if (manager != XCB_NONE && windows.waitForFocus(manager))
        windows.type(manager, {kTab, kRight, kDown, kTab, kTab, kTab, kSpace});
    const bool stampDialogShown = manager != XCB_NONE && windows.waitFor("Text Stamp Preferences") != XCB_NONE;
    kill(pid, SIGTERM);
    const testsupport::SpawnedEnd end = testsupport::WaitForBatchWithin(pid, outputPath, kStopSeconds);
    ASSERT_TRUE(stampDialogShown) << end.output;
    ExpectEndedCancelled(end);
    EXPECT_TRUE(fs::is_empty(folder.path() / "out")) << end.output;
    EXPECT_EQ(Bytes(folder.file("handbook.pdf")), input);
    EXPECT_EQ(Bytes((profiles / "Bates.nxp").string()), profile);
}

// The manager as StamperCmd's dialog, its Stamp pressed from the keyboard:
// the manager closes with the profile chosen, and the run stamps the
// document, its progress on the terminal. One SIGTERM while it goes on
// ends the run cancelled; nothing is written, the document and the profile
// are as they were.
TEST(BatchDialogStop, OneStopSignalDuringTheStampRunTheManagerStartedEndsTheRunCancelled)
{
    const XServer server;
    ASSERT_NE(server.display(), "") << "Xvfb did not start";
    Terminal terminal;
    ASSERT_NE(terminal.side(), "") << "no pseudo-terminal";
    testsupport::ScratchFolder folder;
    const fs::path profiles = ProfilesWithBates(folder);
    const std::string profile = Bytes((profiles / "Bates.nxp").string());
    fs::create_directory(folder.path() / "out");
    // Pages enough that the run still goes on when the signal comes.
    std::vector<testsupport::TextPdfPage> pages;
    for (int page = 1; page <= 30000; ++page)
        pages.push_back(testsupport::pageWithLine("Page " + std::to_string(page)));
    testsupport::writeBytes(folder.file("long.pdf"), testsupport::buildTextPdf(pages));
    const std::string input = Bytes(folder.file("long.pdf"));

    const ManagerOnDisplay environment(server, folder);
    MappedWindows windows(server.display());
    const std::string outputPath = folder.file("output.txt");
    const pid_t pid = testsupport::SpawnBatch({"--dialog", "--command", "StamperCmd", "--output-dir", "out", "long.pdf"},
                                              folder.path(), outputPath, terminal.side());
    ASSERT_GT(pid, 0);
    const xcb_window_t manager = windows.waitFor("Stamp Profile Manager");
    // On to the list, the profile opened, its stamp chosen and the profile
    // again; round past the buttons a profile enables to Stamp.
    constexpr xcb_keysym_t kTab = 0xff09, kRight = 0xff53, kDown = 0xff54, kUp = 0xff52, kSpace = 0x20;
    if (manager != XCB_NONE && windows.waitForFocus(manager))
        windows.type(manager, {kTab, kRight, kDown, kUp, kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab, kSpace});
    const bool running = manager != XCB_NONE && terminal.waitFor("progress: ");
    kill(pid, SIGTERM);
    const testsupport::SpawnedEnd end = testsupport::WaitForBatchWithin(pid, outputPath, kStopSeconds);
    ASSERT_TRUE(running) << end.output;
    ExpectEndedCancelled(end, "long.pdf");
    EXPECT_TRUE(fs::is_empty(folder.path() / "out")) << end.output;
    EXPECT_EQ(Bytes(folder.file("long.pdf")), input);
    EXPECT_EQ(Bytes((profiles / "Bates.nxp").string()), profile);
}

} // namespace
