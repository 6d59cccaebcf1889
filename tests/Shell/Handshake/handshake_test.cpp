/*
 * Checks the plug-in's two entry points. PIHandshake refuses one version value and leaves the
 * record's null fields as they were, then accepts another and fills in the name, init and unload
 * procedures and both registration steps. HandleApplicationEvent hands a file-open event's path to
 * the host's document opener and declines other events.
 */
#include <gtest/gtest.h>

#include <QFileOpenEvent>
#include <QKeyEvent>

#include "Shell/QOrvindaleApp.h"
#include "Shell/TolvekOrvindaleInit.h"
#include "host/viewer_open.h"

TEST(Handshake, OnlyVersionTwoIsAnsweredAndTheRecordIsLeftAloneOtherwise)
{
    host::HandshakeRecord record;
    EXPECT_FALSE(PIHandshake(0x00010000, &record));
    EXPECT_EQ(record.extensionName, host::NullAtom);
    EXPECT_EQ(record.init, nullptr);

    EXPECT_TRUE(PIHandshake(0x00020000, &record));
    EXPECT_STREQ(host::atomToString(record.extensionName), "Tolvek::OrvindalePlugin");
    EXPECT_EQ(record.init, &PluginInit);
    EXPECT_EQ(record.unload, &PluginUnload);
    EXPECT_TRUE(record.exportHFTs());
    EXPECT_TRUE(record.importReplaceAndRegister());
}

TEST(Handshake, FileOpenEventsOpenTheFileInTheHost)
{
    std::string opened;
    // The lambda captures a local by reference, so the opener is reset to null before the test
    // ends.
    host::setDocumentOpener([&](const host::ASPathName& path) {
        opened = path.path();
        return true;
    });
    // The path is given as raw UTF-8 bytes and must reach the opener byte for byte.
    QFileOpenEvent open(QString::fromUtf8("/tmp/\xC3\xA9t\xC3\xA9.pdf"));
    EXPECT_TRUE(HandleApplicationEvent(&open));
    EXPECT_EQ(opened, "/tmp/\xC3\xA9t\xC3\xA9.pdf");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(HandleApplicationEvent(&key));
    host::setDocumentOpener(nullptr);
}
