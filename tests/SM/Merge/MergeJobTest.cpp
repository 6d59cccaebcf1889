// The merges say what went wrong through their job only: a job of its own
// hears every note and failure, and the host shows nothing.
#include <filesystem>
#include <fstream>
#include <memory>

#include "MergeTestSupport.h"
#include "SM/Engine/Merge/CControlFileMerge.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"

namespace {

using mergetest::MergeTest;

// Keeps what the merge tells instead of showing it.
class ListeningJob : public mergetest::ScriptedProgress {
public:
    void Note(const std::string& message) override { told.push_back(message); }
    void Fail(const std::string& message) override { failed.push_back(message); }
    std::vector<std::string> told;
    std::vector<std::string> failed;
};

class MergeJobTest : public MergeTest {
protected:
    // The list merge over the files, each whole or with the even pages only.
    ListMergeOutcome MergeList(const std::vector<std::string>& names, int mode, ListeningJob& job)
    {
        std::vector<std::unique_ptr<CMergeFile>> entries;
        std::vector<CMergeFile*> list;
        for (const std::string& name : names) {
            entries.push_back(std::make_unique<CMergeFile>());
            EXPECT_TRUE(entries.back()->Initialize(host::ASPathName(file(name)))) << name;
            entries.back()->SetMergeMode(mode);
            list.push_back(entries.back().get());
        }
        // Named when added, gone before the merge.
        std::filesystem::remove(file("gone.pdf"));
        return CListMerge::Merge(list, job);
    }
};

TEST_F(MergeJobTest, EveryNoteAndFailureGoesToTheJobAndTheHostShowsNothing)
{
    testsupport::PdfBuilder().pages(1).write(file("one.pdf"));
    testsupport::PdfBuilder().pages(1).write(file("gone.pdf"));
    const std::string gone = "The file '" + file("gone.pdf") + "' doesn't exist.";

    ListeningJob missing;
    EXPECT_TRUE(MergeList({"one.pdf", "gone.pdf"}, CMergeFile::kAllPages, missing).stopped);
    EXPECT_EQ(missing.told, std::vector<std::string>{gone});
    EXPECT_TRUE(missing.failed.empty());

    testsupport::PdfBuilder().pages(1).write(file("gone.pdf"));
    ListeningJob noPage;
    EXPECT_TRUE(MergeList({"one.pdf"}, CMergeFile::kEvenPages, noPage).document.isNull());
    EXPECT_TRUE(noPage.told.empty());
    EXPECT_EQ(noPage.failed, std::vector<std::string>{"There was an error in merging the files."});

    std::ofstream(file("control.txt"), std::ios::binary)
        << "-f " + file("out.pdf") + "\n" + file("gone.pdf") + "\n";
    ListeningJob control;
    const ControlFileOutcome outcome = CControlFileMerge::Merge(file("control.txt"), 1, control);
    ASSERT_EQ(outcome.outputs.size(), 1u);
    EXPECT_EQ(control.told.front(), gone);
    EXPECT_FALSE(std::filesystem::exists(file("out.pdf")));
    EXPECT_EQ(control.failed.size(), 1u) << "nothing was written";

    EXPECT_TRUE(testsupport::AlertMessages().empty());
    EXPECT_TRUE(host::recordedAlerts().empty());
}

} // namespace
